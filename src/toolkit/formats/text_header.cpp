/*
 * Writes header attributes into a caller's buffer and reads them back from a finished line.
 * Writing turns each forbidden character into one "_", so lengths do not change; reading returns
 * views into the line and does not turn "_" back.
 */
#include "toolkit/formats/text_header.h"

#include <algorithm>

namespace vd {

namespace {

template <bool (*breaks)(char) noexcept>
void append_clean(std::string& out, std::string_view text) {
    for (const char c : text) out += breaks(c) ? '_' : c;
}

}  // namespace

void append_header_name(std::string& out, std::string_view name) { append_clean<breaks_header_name>(out, name); }

void append_header_value(std::string& out, std::string_view value, ValueBlanks blanks) {
    if (blanks == ValueBlanks::joined)
        append_clean<breaks_joined_header_value>(out, value);
    else
        append_clean<breaks_header_value>(out, value);
}

void clean_header_value(std::string& value) {
    for (char& c : value)
        if (breaks_header_value(c)) c = '_';
}

void add_header_words(std::string& out, std::string_view words) {
    out += ' ';
    std::size_t start = 0;
    for (;;) {
        // Without a further blank, find gives npos and min makes the end of `words` the end of the
        // last word.
        const std::size_t end = std::min(words.find(' ', start), words.size());
        const std::string_view word = words.substr(start, end - start);
        const std::size_t equals = word.find('=');
        append_header_name(out, word.substr(0, equals));
        // Only the first "=" separates; a later one belongs to the value and is cleaned, so a=b=c
        // becomes a=b_c.
        if (equals != std::string_view::npos) {
            out += '=';
            append_header_value(out, word.substr(equals + 1));
        }
        // A trailing or doubled blank gives an empty word, which writes nothing, so the blanks
        // come out in the same number.
        if (end == words.size()) break;
        out += ' ';
        start = end + 1;
    }
}

void read_header_attributes(std::string_view line, std::vector<HeaderAttribute>& out) {
    out.clear();
    if (!line.starts_with(text_header_opening)) return;
    std::string_view rest = line.substr(text_header_opening.size());
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view word = rest.substr(0, end);
        rest.remove_prefix(end);
        // Only a ">" standing alone as a word closes the header; whatever follows it is ignored.
        if (word == ">") break;
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos) {
            out.push_back({word, {}});
        } else {
            out.push_back({word.substr(0, equals), word.substr(equals + 1)});
        }
    }
}

}  // namespace vd
