#pragma once
// Sentences, paragraphs and expressions of tagged texts copied into a new corpus: the per-text work of
// "Extraire phrases", "Extraire §" and "Extraire phrases sur expressions". Each procedure reads a
// tagged text whole (Windows-1252 bytes, lines ended by CR LF, a lone CR or a lone LF) and appends what
// it extracts to a caller-owned buffer, so that a run over a corpus builds every output by appending.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/tagged_line_split.h"

namespace vd {

// The strings a user typed: those to extract and, when the answer names them after its first "%",
// those that exclude.
struct ExtractionStrings {
    std::vector<std::string> chaines;
    std::vector<std::string> exclues;
};

// The answer cut at "/", each piece without the blanks at its ends, empty pieces dropped; with
// `with_exclusions`, it is first cut at its first "%": what stands before gives the strings to extract,
// what stands after the excluded strings.
ExtractionStrings read_extraction_strings(std::string_view answer, bool with_exclusions);

// The name of an extraction: its first string, followed by "_ETC" when there are more. Empty when there
// is no string.
std::string extraction_name(const ExtractionStrings& strings);

// Whether `text` holds one of `chaines` and none of `exclues` (case-sensitive substring tests).
bool holds_wanted_string(std::string_view text, const ExtractionStrings& strings);

// A header line of the sentence extractions: at least 12 characters, the first 11 "<VRDN_ATTR ".
bool is_sentence_header(std::string_view line);

// "Extraire phrases": the sentences of a tagged text that hold a matching word.
class SentenceExtractor {
public:
    // `by_list`: a word matches when its lower-cased form equals one of the strings ("LI"); otherwise
    // when it holds one of them and none of the excluded ones ("CH").
    SentenceExtractor(ExtractionStrings strings, bool by_list);

    // Appends to `raw` the documents of `tagged_text` that hold extracts: the last header line read
    // (`entete`, carried from one text to the next and updated here), CR LF, then the sentences, each
    // followed by CR LF.
    void extract_text(std::string_view tagged_text, std::string& entete, std::string& raw);

    // Appends to `pending` the sentences of one tagged line that is not a header, each followed by CR LF.
    void scan_line(std::string_view line, std::string& pending);

private:
    bool matches(std::string_view balise);
    bool is_boundary(std::size_t i) const;
    // Appends the sentence of token j; returns the index of the boundary token that closed it on the
    // right, or the token count when it ran to the end of the line.
    std::size_t append_sentence(std::size_t j, std::string& pending);

    ExtractionStrings strings_;
    bool by_list_;
    LineSplit split_;
    std::vector<std::string_view> forms_;  // the form of each token of the line in hand
    std::vector<std::string_view> lines_;
    std::string key_;
};

// The text of a tagged line as the workbench shows it: the forms of its tokens, each followed by one
// blank where the source has a blank or a line break after it (the plain text of the per-text index).
// Clears and refills `plain`; `split` is scratch.
void plain_text_of_line(std::string_view line, LineSplit& split, std::string& plain);

// "Extraire §": appends to `out`, for each line of `tagged_text` that is not a header (first five
// characters "<VRDN") and holds a string to extract and none of the excluded ones, the last header
// line read (`entete`, carried from one text to the next), CR LF, the line, CR LF. A string of one word
// is sought in the tagged line, markup included; a string of several words in its text
// (plain_text_of_line).
void extract_paragraphs(std::string_view tagged_text, const ExtractionStrings& strings, std::string& entete,
                        std::vector<std::string_view>& lines, std::string& out);

// "Extraire phrases sur expressions": the sentences that hold "un de ces" or "une de ces".
class ExpressionExtractor {
public:
    // Appends to `raw` the documents of `tagged_text` that hold sentences: the header line, then CR LF
    // and each sentence, then CR LF. Nothing of one text passes into the next.
    void extract_text(std::string_view tagged_text, std::string& raw);

    // Appends CR LF and each sentence of one tagged line that is not a header to `block`.
    void scan_line(std::string_view line, std::string& block);

    // Sentences found since the extractor was made.
    std::int64_t occurrences() const { return occurrences_; }

private:
    LineSplit split_;
    std::vector<std::string_view> forms_;
    std::vector<std::string_view> lines_;
    std::int64_t occurrences_ = 0;
};

}  // namespace vd
