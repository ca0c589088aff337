#pragma once
// The tokens of one raw line while it is segmented: cut by one scan of the line, joined again by the
// joining rules, then tagged and written.
//
// Token texts lie end to end in one buffer, in token order, so that joining neighbours only widens the
// first of them and never copies text. The record is reused from line to line: once its buffers are
// warm, a line costs no allocation.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class TokenKind : std::uint8_t { number = 0, word = 1, sign = 2, initials = 3, markup = 4 };

struct Token {
    std::uint32_t text_begin = 0;  // in TokenRecord::texts
    std::uint32_t text_size = 0;
    std::uint32_t separator_begin = 0;  // in TokenRecord::separators
    std::uint32_t separator_size = 0;   // 0: the token touches the one before it
    TokenKind kind = TokenKind::sign;

    bool touches() const noexcept { return separator_size == 0; }
    std::uint32_t text_end() const noexcept { return text_begin + text_size; }
};

struct TokenRecord {
    std::string texts;       // the texts of the tokens, end to end
    std::string separators;  // the blanks and tabs that stood before each token (no-break spaces as blanks)
    std::vector<Token> tokens;
    // What stood after the last token: dropped when blanks alone, kept when it holds a "<" or ">" of the
    // text.
    std::uint32_t trailing_begin = 0;
    bool trailing_kept = false;

    void clear() noexcept {
        texts.clear();
        separators.clear();
        tokens.clear();
        trailing_begin = 0;
        trailing_kept = false;
    }
    std::string_view trailing() const noexcept {
        return trailing_kept ? std::string_view(separators).substr(trailing_begin) : std::string_view{};
    }
    std::string_view text(const Token& t) const noexcept { return {texts.data() + t.text_begin, t.text_size}; }
    std::string_view separator(const Token& t) const noexcept {
        return {separators.data() + t.separator_begin, t.separator_size};
    }
};

// The longest raw line the record takes: token offsets are 32-bit, and the line may double in length
// when "Œ" and "œ" are spelt out.
inline constexpr std::size_t max_line_bytes = std::size_t{1} << 30;

// Cuts a raw line (not a header line) into tokens, clearing `out` first: runs of letters, runs of
// digit-like characters ("%", "°" and the superscripts with the digits), single signs, and markup
// pieces from "<" to the next ">" (a "<" that opens no markup, and a ">" that closes none, stay in the gap
// before the next token, as blanks do, and make no token; so does the "<" of markup that would read as
// a token tag, "<M f=x >" and the like, whose inside is cut as text). "Œ", "œ" and "÷" are spelt "OE", "oe" and
// "oe"; "º" becomes "°", the low quotation mark and the cedilla become ",", a no-break space and a NUL
// byte a blank.
// Blanks and tabs become the separator of the token that follows; those before a markup piece and at
// the end of the line are dropped. Throws vd::Failure for a line longer than max_line_bytes.
void cut_line(std::string_view line, TokenRecord& out);

}  // namespace vd
