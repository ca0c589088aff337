/*
 * Parses a dictionary line and turns a missing comma into a Failure carrying file and line number,
 * so callers need not test the result.
 */
#include "dictionaries/dictionary_lines.h"

#include "platform/failure.h"

namespace vd {

void throw_line_without_comma(std::string_view file, long number) {
    throw Failure("ligne sans virgule", std::string(file), number);
}

DictionaryLine checked_dictionary_line(std::string_view line, std::string_view file, long number) {
    const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
    if (!parsed) throw_line_without_comma(file, number);
    return *parsed;
}

}  // namespace vd
