/*
 * Turns the count field of a line into a 64-bit, 32-bit or floating value and cuts index lines
 * into their three fields. A field that does not parse goes through one throwing function, and the
 * reader that wants the count builds on the one that merely cuts.
 */
#include "toolkit/formats/count_lines.h"

#include <limits>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

void throw_unreadable_count(std::string_view count, std::string_view file, long number) {
    throw Failure("effectif illisible : " + std::string(count), std::string(file), number);
}

std::int64_t checked_count(std::string_view count, std::string_view file, long number) {
    const std::optional<long long> value = parse_whole(count);
    if (!value) throw_unreadable_count(count, file, number);
    return *value;
}

std::int32_t checked_count32(std::string_view count, std::string_view file, long number) {
    const std::int64_t value = checked_count(count, file, number);
    // Tested on the 64-bit value, before the cast: 2147483648 parses but is refused here, whereas
    // the cast could not keep its value.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw_unreadable_count(count, file, number);
    return static_cast<std::int32_t>(value);
}

double checked_count_number(std::string_view count, std::string_view file, long number) {
    const std::optional<double> value = parse_number(count);
    if (!value) throw_unreadable_count(count, file, number);
    return *value;
}

LexindexLine lexindex_line(std::string_view line, std::string_view file, long number) {
    const TabPair first = checked_tab_pair(line, file, number);
    // Cuts what followed the first TAB, so a line with a single TAB throws here and further TABs
    // stay in the codes.
    const TabPair second = checked_tab_pair(first.valeur, file, number);
    return {first.cle, second.cle, second.valeur};
}

LexindexFields lexindex_fields(std::string_view line, std::string_view file, long number) {
    const LexindexLine fields = lexindex_line(line, file, number);
    return {fields.tag, checked_count(fields.count, file, number), fields.codes};
}

}  // namespace vd
