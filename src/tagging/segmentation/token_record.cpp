#include "tagging/segmentation/token_record.h"

#include <array>

#include "platform/failure.h"
#include "toolkit/ligatures.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

namespace {

enum class CharClass : std::uint8_t { sign, digit, letter, blank, tab, markup };

constexpr std::array<CharClass, 256> make_classes() {
    std::array<CharClass, 256> table{};
    for (unsigned c = 0; c < 256; ++c) {
        CharClass k = CharClass::sign;
        if ((c >= '0' && c <= '9') || c == '%' || c == 137 || c == 176 || c == 178 || c == 179 || c == 185 ||
            c == 186)
            k = CharClass::digit;
        // Besides the Latin-1 letters: Œ œ, and Š š Ž ž Ÿ ("Babiš" is one word).
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 138 || c == 140 || c == 142 || c == 154 ||
                 c == 156 || c == 158 || c == 159 || c == 164 || c >= 192)
            k = CharClass::letter;
        // A NUL byte means no character in a text from outside: it parts two words as a blank does.
        else if (c == ' ' || c == 160 || c == 0)
            k = CharClass::blank;
        else if (c == '\t')
            k = CharClass::tab;
        else if (c == '<')
            k = CharClass::markup;
        table[c] = k;
    }
    return table;
}

constexpr std::array<CharClass, 256> char_classes = make_classes();

// Characters taken as they stand inside a run: letters but the three that are spelt out, digit-like
// characters but "º", which becomes "°".
constexpr bool is_plain_letter(unsigned char c) {
    return char_classes[c] == CharClass::letter && spelt_ligature(c).empty();
}
constexpr bool is_plain_digit(unsigned char c) { return char_classes[c] == CharClass::digit && c != 186; }

enum class Previous : std::uint8_t { none, number, letter, blank, sign };

class Cutter {
public:
    explicit Cutter(TokenRecord& out) : out_(out) {}

    void run(std::string_view line) {
        for (std::size_t p = 0; p < line.size(); ++p) {
            const auto c = static_cast<unsigned char>(line[p]);
            if (c == '<' && opens_raw_markup(line, p)) {
                p = markup_piece(line, p);
                continue;
            }
            if (c == '<' || c == '>') {
                // Neither opens nor closes markup: it stays in the text, in the gap before the next
                // token, so that no tag value ever holds one.
                out_.separators.push_back(static_cast<char>(c));
                ++pending_;
                gap_signs_ = true;
                previous_ = Previous::blank;
                continue;
            }
            switch (c) {
                case 140:  // Œ
                case 156:  // œ
                case 247:  // ÷, a misread œ
                    for (const char spelt : spelt_ligature(c)) feed(static_cast<unsigned char>(spelt));
                    break;
                default:
                    // Runs of letters or digits are taken whole: the common case, one append per run.
                    if (is_plain_letter(c)) {
                        if (previous_ != Previous::letter) start_token(TokenKind::word, true);
                        previous_ = Previous::letter;
                        p = take_run(line, p, is_plain_letter);
                    } else {
                        feed(c);
                        if (previous_ == Previous::number) p = take_run(line, p + 1, is_plain_digit);
                    }
            }
        }
        out_.trailing_begin = static_cast<std::uint32_t>(out_.separators.size() - pending_);
        out_.trailing_kept = gap_signs_ && pending_ > 0;
    }

private:
    // As in HTML, "<" opens markup only before a letter, "/", "!" or "?", and only when a ">" closes it
    // on the line before any other "<"; the second "<" of "<<" is a quotation sign. A piece holding a
    // second "<" (text<M f=a<M f=b >) would reach the tagged text as a tag whose value holds "<", and a
    // piece that reads as a token tag (<M f=a >) as a token the text never had: the first "<" of either
    // stays a sign of the text.
    static bool opens_raw_markup(std::string_view line, std::size_t p) {
        if (!opens_markup(line, p) || (p > 0 && line[p - 1] == '<')) return false;
        if (reads_as_token(line.substr(p), every_tag_kind)) return false;
        const std::size_t end = line.find_first_of("<>", p + 2);
        return end != std::string_view::npos && line[end] == '>';
    }

    // A markup piece runs from "<" through the next ">"; it takes no separator, and the blanks pending
    // before it are dropped, unless they hold a "<" or ">" of the text. Returns the position of its last
    // character.
    std::size_t markup_piece(std::string_view line, std::size_t p) {
        start_token(TokenKind::markup, gap_signs_ && pending_ > 0);
        for (; p < line.size(); ++p) {
            const auto c = static_cast<unsigned char>(line[p]);
            if (const std::string_view spelt = spelt_ligature(c); !spelt.empty()) {
                for (const char letter : spelt) append(letter);
            } else {
                append(static_cast<char>(c));
            }
            if (c == '>') break;
        }
        previous_ = Previous::sign;
        return p;
    }

    void feed(unsigned char c) {
        switch (char_classes[c]) {
            case CharClass::digit:
                if (c == 186) c = 176;  // º read as °
                if (previous_ == Previous::number || (previous_ == Previous::letter && c == 176))
                    append(static_cast<char>(c));
                else
                    start_token(TokenKind::number, true, static_cast<char>(c));
                previous_ = Previous::number;
                break;
            case CharClass::letter:
                if (previous_ == Previous::letter)
                    append(static_cast<char>(c));
                else
                    start_token(TokenKind::word, true, static_cast<char>(c));
                previous_ = Previous::letter;
                break;
            case CharClass::blank:
            case CharClass::tab:
                out_.separators.push_back(c == '\t' ? '\t' : ' ');
                ++pending_;
                previous_ = Previous::blank;
                break;
            case CharClass::sign:
            case CharClass::markup:
                if (c == 130 || c == 184) c = ',';  // low quotation mark, cedilla
                start_token(TokenKind::sign, true, static_cast<char>(c));
                previous_ = Previous::sign;
                break;
        }
    }

    // Pending blanks always end the separator buffer: a new token takes them, or drops them.
    void start_token(TokenKind kind, bool takes_separator) {
        Token t;
        t.kind = kind;
        t.text_begin = static_cast<std::uint32_t>(out_.texts.size());
        t.separator_begin = static_cast<std::uint32_t>(out_.separators.size() - pending_);
        t.separator_size = takes_separator ? pending_ : 0;
        pending_ = 0;
        gap_signs_ = false;
        out_.tokens.push_back(t);
    }

    void start_token(TokenKind kind, bool takes_separator, char first) {
        start_token(kind, takes_separator);
        append(first);
    }

    // Appends the characters from `p` that pass `plain` to the current token; returns the position of the
    // last one taken (p - 1 when none).
    std::size_t take_run(std::string_view line, std::size_t p, bool (*plain)(unsigned char)) {
        std::size_t q = p;
        while (q < line.size() && plain(static_cast<unsigned char>(line[q]))) ++q;
        out_.texts.append(line.data() + p, q - p);
        out_.tokens.back().text_size += static_cast<std::uint32_t>(q - p);
        return q - 1;
    }

    void append(char c) {
        out_.texts.push_back(c);
        ++out_.tokens.back().text_size;
    }

    TokenRecord& out_;
    Previous previous_ = Previous::none;
    std::uint32_t pending_ = 0;
    bool gap_signs_ = false;  // the pending separator holds a "<" or ">" of the text
};

}  // namespace

void cut_line(std::string_view line, TokenRecord& out) {
    if (line.size() > max_line_bytes) throw Failure("ligne trop longue");
    out.clear();
    Cutter(out).run(line);
}

}  // namespace vd
