/*
 * Writes a number and its noun in one place: count_text hands append_count an empty string, so
 * both agree.
 */
#include "toolkit/count_texts.h"

#include "platform/numbers.h"

namespace vd {

void append_count(std::string& out, long long count, std::string_view singular, std::string_view plural) {
    append_whole(out, count);
    out += ' ';
    // A negative count takes the singular too.
    out += count < 2 ? singular : plural;
}

std::string count_text(long long count, std::string_view singular, std::string_view plural) {
    std::string text;
    append_count(text, count, singular, plural);
    return text;
}

}  // namespace vd
