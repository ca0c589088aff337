#include "tagging/segmentation/joining_rules.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {

constexpr std::string_view ordinal_suffixes[] = {
    "e",    "er",     "re",      "res",  "ers",   "ère"_w,   "ères"_w, "eres", "eme", "ème"_w,
    "emes", "èmes"_w, "ième"_w, "ieme", "iemes", "ièmes"_w, "th",      "rd",   "nd"};

// The apostrophe that marks an elision in "-t'en" is the straight one only.
constexpr char straight_apostrophe = '\'';

bool is_ordinal_suffix(std::string_view text) {
    if (text.empty() || text.size() > 5) return false;
    switch (static_cast<unsigned char>(text[0])) {
        case 'e': case 'r': case 'i': case 't': case 'n': case 232: break;  // è
        default: return false;
    }
    for (std::string_view s : ordinal_suffixes)
        if (text == s) return true;
    return false;
}

constexpr bool is_hyphen(unsigned char c) {
    return c == '-' || c == 30 || c == 150 || c == 151 || c == 172 || c == 173;
}
constexpr bool is_apostrophe(unsigned char c) { return c == '\'' || c == 146 || c == 145 || c == '`'; }
// Around a full stop, capitals are those of in_capital_range, small initials those of in_small_range and œ.
constexpr bool is_small_initial(unsigned char c) { return c == 156 || in_small_range(c); }

// Whether `a` followed by `b` reads `whole`.
bool joins_into(std::string_view a, std::string_view b, std::string_view whole) {
    return a.size() + b.size() == whole.size() && whole.starts_with(a) && whole.ends_with(b);
}

constexpr bool is_number_or_word(TokenKind k) { return k == TokenKind::number || k == TokenKind::word; }

// Address markers take at most this many touching tokens before and after them.
constexpr std::size_t address_tokens_before = 20;
constexpr std::size_t address_tokens_after = 24;

class Joiner {
public:
    Joiner(TokenRecord& record, const SegmentationTables& tables, std::string& mot)
        : rec_(record), tables_(tables), mot(mot), t_(record.tokens), n_(record.tokens.size()) {}

    // Tokens [0, w_) are settled; t_[r_] is the token at the scan position; the tokens after it are as
    // cut, or as a rule handed them back to the scan.
    void run() {
        while (r_ < n_) step();
        t_.resize(w_);
    }

private:
    std::string_view text(const Token& t) const { return rec_.text(t); }
    Token& prev() { return t_[w_ - 1]; }
    bool has_prev() const { return w_ > 0; }
    bool has_next(std::size_t k = 1) const { return r_ + k < n_; }
    Token& next(std::size_t k = 1) { return t_[r_ + k]; }

    // Token `a` now runs over every text up to the end of `b`'s (they lie end to end).
    static void widen(Token& a, const Token& b) { a.text_size = b.text_end() - a.text_begin; }

    void keep() { t_[w_++] = t_[r_++]; }

    // The first rule whose text matches decides, even when its further conditions fail.
    void step() {
        const std::string_view x = text(t_[r_]);
        if (is_ordinal_suffix(x)) return ordinal();
        if (x == "www" || x == "http" || x == "@") return address();
        if (x.size() == 1) {
            const auto c = static_cast<unsigned char>(x[0]);
            if (is_hyphen(c)) return hyphen();
            if (is_apostrophe(c)) return apostrophe();
            if (c == ',' || c == ':') return comma_in_number();
            if (c == '+' || c == '/' || c == '*') return operator_in_number();
            if (c == '.') return full_stop();
        }
        keep();
    }

    // 1er, 2e, 3ème, 4th.
    void ordinal() {
        if (has_prev() && t_[r_].touches() && prev().kind == TokenKind::number) {
            widen(prev(), t_[r_]);
            ++r_;
            return;
        }
        keep();
    }

    // An e-mail or web address takes the touching tokens around its marker. A markup piece is never
    // part of an address: it is written as it stands, and taking it in would break the address's tag.
    void address() {
        const Token marker = t_[r_];
        std::size_t first = w_;  // the first token of the address among the settled ones
        const Token* head = &marker;
        std::size_t before = 0;
        while (before < address_tokens_before && first > 0 && head->touches() &&
               t_[first - 1].kind != TokenKind::markup) {
            --first;
            head = &t_[first];
            ++before;
        }
        std::size_t last = r_;
        std::size_t after = 0;
        while (after < address_tokens_after && last + 1 < n_ && t_[last + 1].touches() &&
               t_[last + 1].kind != TokenKind::markup) {
            ++last;
            ++after;
        }
        Token joined = *head;
        joined.kind = after > 0 ? TokenKind::word : marker.kind;
        widen(joined, t_[last]);
        t_[first] = joined;
        w_ = first + 1;
        r_ = last + 1;

        // A sentence sign after the address is not part of it: it goes back to the scan as a token.
        const char end = rec_.texts[joined.text_end() - 1];
        if (before + after > 0 && std::string_view(".:?!;,").find(end) != std::string_view::npos) {
            --prev().text_size;
            --r_;
            Token sign;
            sign.text_begin = joined.text_end() - 1;
            sign.text_size = 1;
            sign.kind = TokenKind::sign;
            t_[r_] = sign;
        }
    }

    // Post-clitics (dit-il), "-t'en", hyphenated words (porte-monnaie) and prefixes (anti-).
    void hyphen() {
        Token& cur = t_[r_];
        if (!cur.touches() || !has_next() || !next().touches()) return keep();
        const Token f = next();
        const std::string_view ftext = text(f);

        const std::string_view ptext = has_prev() ? text(prev()) : std::string_view{};
        if (!joins_into(ptext, ftext, "rendezvous") && tables_.postclitiques.contains(ftext)) {
            widen(cur, f);
            cur.kind = TokenKind::sign;
            t_[w_++] = cur;
            r_ += 2;
            return;
        }
        if ((ftext == "t" || ftext == "l" || ftext == "m") && has_next(3) &&
            text(next(2)).size() == 1 && text(next(2))[0] == straight_apostrophe && text(next(3)) == "en") {
            Token hyphen_part = cur;
            widen(hyphen_part, f);
            hyphen_part.kind = TokenKind::sign;
            Token en_part = next(2);
            widen(en_part, next(3));
            en_part.kind = f.kind;
            next(3) = en_part;  // the scan goes on with it
            t_[w_++] = hyphen_part;
            r_ += 3;
            return;
        }
        if (has_prev() && is_number_or_word(prev().kind) && is_number_or_word(f.kind)) {
            Token& p = prev();
            const std::string_view joined(rec_.texts.data() + p.text_begin, f.text_end() - p.text_begin);
            if (tables_.prefixes.contains(ptext) && !tables_.is_known_form(joined) && tables_.is_known_form(ftext)) {
                // The prefix keeps the hyphen, always written "-"; the word after it is looked at next.
                rec_.texts[cur.text_begin] = '-';
                ++p.text_size;
                p.kind = TokenKind::word;
                ++r_;
                return;
            }
            widen(p, f);
            p.kind = TokenKind::word;
            r_ += 2;
            return;
        }
        keep();
    }

    // Elisions (l', qu') and words that hold an apostrophe (aujourd'hui).
    void apostrophe() {
        const bool next_touches = !has_next() || next().touches();
        if (has_prev() && t_[r_].touches() && next_touches && prev().kind != TokenKind::markup) {
            Token& p = prev();
            mot.assign(text(p));
            MINUSCULISER(mot);
            if (tables_.formes_elidees.contains(mot)) {
                widen(p, t_[r_]);
                p.kind = TokenKind::word;
                ++r_;
                return;
            }
            if (has_next()) {
                mot.assign(rec_.texts, p.text_begin, next().text_end() - p.text_begin);
                MINUSCULISER(mot);
                if (tables_.is_known_form(mot)) {
                    widen(p, next());
                    r_ += 2;
                    return;
                }
            }
        }
        keep();
    }

    // 12,5 and 10:30.
    void comma_in_number() {
        if (has_prev() && has_next() && t_[r_].touches() && next().touches() && prev().kind == TokenKind::number &&
            next().kind == TokenKind::number)
            return join_around(TokenKind::number);
        keep();
    }

    // 3/4, 3+4 (the blanks around the operator are dropped).
    void operator_in_number() {
        if (has_prev() && has_next() && prev().kind == TokenKind::number && next().kind == TokenKind::number)
            return join_around(TokenKind::number);
        keep();
    }

    // The token before, the one at the scan position and the one after become one.
    void join_around(TokenKind kind) {
        widen(prev(), next());
        prev().kind = kind;
        r_ += 2;
    }

    // The token before takes the one at the scan position.
    void join_with_previous(TokenKind kind) {
        widen(prev(), t_[r_]);
        prev().kind = kind;
        ++r_;
    }

    void full_stop() {
        Token& cur = t_[r_];
        // Decimal number: 3.14.
        if (has_prev() && has_next() && cur.touches() && next().touches() && prev().kind == TokenKind::number &&
            next().kind == TokenKind::number)
            return join_around(TokenKind::number);
        // A full stop that ends the line is a sentence end.
        if (!has_next()) return keep();
        // Ellipsis: the touching full stops that follow.
        std::size_t run = 0;
        while (has_next(run + 1) && next(run + 1).touches() && text(next(run + 1)) == ".") ++run;
        if (run > 0) {
            cur.text_size += static_cast<std::uint32_t>(run);
            cur.kind = TokenKind::sign;
            t_[w_++] = cur;
            r_ += 1 + run;
            return;
        }
        if (!has_prev()) return keep();
        Token& p = prev();
        const Token& f = next();
        const std::string_view ptext = text(p);
        const std::string_view ftext = text(f);
        // Capitals on both sides: civilities (M.Dupont) and initials (U.S.A).
        if (cur.touches() && f.touches() && in_capital_range(static_cast<unsigned char>(ptext.back())) &&
            in_capital_range(static_cast<unsigned char>(ftext.front()))) {
            if ((p.kind != TokenKind::initials && ptext.size() > 1) || ftext.size() > 1) {
                if (ptext == "M" || ptext == "MM") return join_with_previous(TokenKind::word);
            } else {
                return join_around(TokenKind::initials);
            }
        }
        // The full stop that closes initials, whatever stands before it.
        if (p.kind == TokenKind::initials) return join_with_previous(TokenKind::word);
        // A single initial: J. Dupont.
        if (cur.touches() && ptext.size() == 1 && in_capital_range(static_cast<unsigned char>(ptext[0])))
            return join_with_previous(p.kind);
        const bool small_after = is_small_initial(static_cast<unsigned char>(ftext.front()));
        // Abbreviation followed by a word in small letters: etc., cf.
        if (!f.touches() && small_after && p.kind != TokenKind::markup) {
            mot.assign(ptext);
            MINUSCULISER(mot);
            if (tables_.is_abbreviation(mot)) return join_with_previous(TokenKind::word);
        }
        // Domain extension: .fr; the full stop takes it and stays a sign.
        if (f.touches() && small_after && tables_.is_domain(ftext)) {
            widen(cur, f);
            t_[w_++] = cur;
            r_ += 2;
            return;
        }
        keep();
    }

    TokenRecord& rec_;
    const SegmentationTables& tables_;
    std::string& mot;
    std::vector<Token>& t_;
    std::size_t n_;
    std::size_t w_ = 0;
    std::size_t r_ = 0;
};

}  // namespace

void join_tokens(TokenRecord& record, const SegmentationTables& tables, std::string& mot) {
    Joiner(record, tables, mot).run();
}

}  // namespace vd
