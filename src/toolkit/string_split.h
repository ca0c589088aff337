#pragma once
// Cutting a string at a separator of any length (exact, case- and accent-sensitive comparison).
//
// The splitters clear and refill a caller-owned StringSplit: once its capacity is warm, a loop over lines
// allocates nothing. Pieces are views into the text handed in, so that text must outlive the result.
// Pieces are numbered from 0; a piece beyond the count reads as empty.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vd {

class StringSplit {
public:
    std::size_t size() const noexcept { return pieces_.size(); }
    bool empty() const noexcept { return pieces_.empty(); }
    // Piece i (from 0); an empty view when i is not below size().
    std::string_view operator[](std::size_t i) const noexcept {
        return i < pieces_.size() ? pieces_[i] : std::string_view{};
    }
    const std::vector<std::string_view>& pieces() const noexcept { return pieces_; }
    auto begin() const noexcept { return pieces_.begin(); }
    auto end() const noexcept { return pieces_.end(); }
    // The text after the last separator found (the whole text when there is none): what a splitter that
    // consumes its input leaves in it, empty after a trailing separator.
    std::string_view rest() const noexcept { return rest_; }

private:
    friend void split_string(std::string_view, std::string_view, bool, StringSplit&);
    friend void split_at_blanks(std::string_view, bool, StringSplit&);
    std::vector<std::string_view> pieces_;
    std::string_view rest_;
};

// The one cut behind every splitter below. With `keep_empty`, k occurrences of the separator give k + 1
// pieces (an empty text gives one empty piece); without it, empty pieces are dropped (an empty text gives
// none). An empty separator occurs nowhere: the text is one piece.
void split_string(std::string_view text, std::string_view separator, bool keep_empty, StringSplit& out);

// Empty pieces kept: "a;;b" at ";" gives "a", "", "b".
inline void DECOUPER_CHAINE(std::string_view text, std::string_view separator, StringSplit& out) {
    split_string(text, separator, true, out);
}
// The same cut into a second result, so that a piece of the first can be cut again while it is read.
inline void DECOUPER_CHAINE_BIS(std::string_view text, std::string_view separator, StringSplit& out) {
    split_string(text, separator, true, out);
}
// Empty pieces dropped: "a;;b" at ";" gives "a", "b".
inline void DECOUPER_SANS_VIDES(std::string_view text, std::string_view separator, StringSplit& out) {
    split_string(text, separator, false, out);
}
// The same cut into a second result.
inline void DECOUPER_SANS_VIDES_BIS(std::string_view text, std::string_view separator, StringSplit& out) {
    split_string(text, separator, false, out);
}
// `text` cut at every blank of platform/text.h is_typed_blank (a blank, a TAB, the no-break space that
// French typography puts inside a date, "1er" no-break space "octobre"), each one a separator: with
// `keep_empty`, two blanks in a row give an empty piece between them, as split_string at " " does.
void split_at_blanks(std::string_view text, bool keep_empty, StringSplit& out);

// Alternatives at "/", empty pieces dropped: "/N/V" gives "N", "V".
inline void DECOUPER_BARRES(std::string_view text, StringSplit& out) { split_string(text, "/", false, out); }

// A line cut once, at the first occurrence of a separator: the fields of "key,value" or "key TAB value".
struct FirstCut {
    std::string_view before;
    std::string_view after;  // everything after the first separator, further separators included
};
// The cut of `text` at its first `separator`; nothing when the text holds none.
constexpr std::optional<FirstCut> cut_at_first(std::string_view text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    return FirstCut{text.substr(0, at), text.substr(at + 1)};
}

// The non-overlapping occurrences of `key` in `text`, read from left to right ("abab" holds "ab"
// twice, "aaaa" holds "aa" twice); 0 for an empty key.
std::int64_t count_occurrences(std::string_view text, std::string_view key);

}  // namespace vd
