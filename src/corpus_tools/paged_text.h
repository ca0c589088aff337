#pragma once
// Two conversions of texts taken from paged documents: the note normaliser ("REL_PDF"), which joins
// the lines of each paragraph and gathers the numbered notes at the end, and the fixed conversion
// ("Marsolé"), whose page-break lines become headers carrying the section tags in force.

#include <string>
#include <string_view>

namespace vd {

struct NormalisedText {
    std::string bytes;  // NORMAL.txt
    long long lines_read = 0;
};

// Each paragraph's lines joined on one line (each followed by a blank) up to the next empty line or
// tag line; a line that opens with the expected note number n (1, then 2 ...) is taken out of the text
// and written at the end as "<NOTE NUM=n>" + its text from the fifth character + " </NOTE>".
NormalisedText normalise_noted_text(std::string_view source);

// The page-break lines ("<pb") become headers "<VRDN_ATTR R M t1 t2 >" ended by CR LF, where R and M
// are the contents of the last "<rg1" and "<mq2" tags and t1, t2 the first two tags of the line; the
// section lines are dropped, and every "*" of a text line becomes an apostrophe.
std::string convert_fixed_corpus(std::string_view source);

}  // namespace vd
