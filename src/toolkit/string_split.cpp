/*
 * Cuts text into views and counts occurrences, copying no characters. Both splitters empty the
 * caller's result first, then walk from separator to separator, and leave the last piece in rest_
 * even when it is empty and dropped from the pieces.
 */
#include "toolkit/string_split.h"

#include <cstring>

#include "platform/text.h"

namespace vd {

void split_string(std::string_view text, std::string_view separator, bool keep_empty, StringSplit& out) {
    out.pieces_.clear();
    if (separator.empty()) {
        if (keep_empty || !text.empty()) out.pieces_.push_back(text);
        out.rest_ = text;
        return;
    }
    // A one-character separator (TAB, "_", "=") is looked for as a character: no comparison of a
    // string at each occurrence.
    const bool single = separator.size() == 1;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = single ? text.find(separator.front(), start) : text.find(separator, start);
        const std::size_t stop = at == std::string_view::npos ? text.size() : at;
        const std::string_view piece = text.substr(start, stop - start);
        if (keep_empty || !piece.empty()) out.pieces_.push_back(piece);
        if (at == std::string_view::npos) {
            out.rest_ = piece;
            return;
        }
        // After a final separator `start` equals the text's size, which find and substr both
        // accept: "a;" ends with an empty piece.
        start = at + separator.size();
    }
}

void split_at_blanks(std::string_view text, bool keep_empty, StringSplit& out) {
    out.pieces_.clear();
    std::size_t start = 0;
    // Runs one step past the last character, so the end of the text closes the last piece as a
    // blank would; the size test comes first so that text[at] is not read there.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !is_typed_blank(text[at])) continue;
        const std::string_view piece = text.substr(start, at - start);
        if (keep_empty || !piece.empty()) out.pieces_.push_back(piece);
        out.rest_ = piece;
        start = at + 1;
    }
}

std::int64_t count_occurrences(std::string_view text, std::string_view key) {
    // An empty key would match without moving `at` forward, and the loop below would not end.
    if (key.empty()) return 0;
    std::int64_t count = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    // memmem rather than string_view::find: it skips ahead by more than one byte on a miss.
    while (static_cast<std::size_t>(end - at) >= key.size()) {
        const void* found = memmem(at, static_cast<std::size_t>(end - at), key.data(), key.size());
        if (found == nullptr) break;
        ++count;
        // Resumes after the whole match, so "aaa" holds "aa" once.
        at = static_cast<const char*>(found) + key.size();
    }
    return count;
}

}  // namespace vd
