#pragma once
// Lines of a key, TAB, a count: the lexicons and lexicon sums of the statistics window, the per-text
// index files (LEXINDEX: tag TAB count TAB partition codes), the frequency lists of the dictionary
// reports. The key and TAB are cut by tab_pair.h; a count that cannot be read has one message here,
// "effectif illisible : <count>" with the file and the line, whichever command reads the file.

#include <cstdint>
#include <string_view>

namespace vd {

// Throws vd::Failure("effectif illisible : <count>") naming `file` and line `number` (from 1).
[[noreturn]] void throw_unreadable_count(std::string_view count, std::string_view file, long number);

// `count`, a whole number (a sign allowed), read from line `number` of `file`; throws as above otherwise.
std::int64_t checked_count(std::string_view count, std::string_view file, long number);
// The same, refused as above outside 32 bits.
std::int32_t checked_count32(std::string_view count, std::string_view file, long number);
// `count` read as a number, a decimal comma or point and an exponent allowed (the frequencies of a lexicon
// that a user edited or that a command weighted); throws as above otherwise.
double checked_count_number(std::string_view count, std::string_view file, long number);

// The fields of a line of a per-text index file or of a partition file, as written.
struct LexindexLine {
    std::string_view tag;
    std::string_view count;  // read by checked_count when the reader needs it: some skip a line unread
    std::string_view codes;  // the rest of the line, TABs included
};

// The fields of `line`, line `number` (from 1) of `file`, all three required (the writer puts "!" for
// codes it does not record): a line short of a TAB is "ligne sans tabulation". Every reader of these
// files, whichever window, cuts its lines here.
LexindexLine lexindex_line(std::string_view line, std::string_view file, long number);

struct LexindexFields {
    std::string_view tag;
    std::int64_t count = 0;
    std::string_view codes;
};

// The same with the count read, for the readers that take every line: a count that cannot be read is
// refused as above.
LexindexFields lexindex_fields(std::string_view line, std::string_view file, long number);

}  // namespace vd
