// The joining scan works in place in one pass. Here it is checked against a plain reading of the rules
// over an array whose tokens move down when others are joined into them (the scan position, the count
// and every neighbour read afresh after each join), on many random lines built from the characters the
// rules look at.

#include "tagging/segmentation/joining_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "toolkit/case_rules.h"

using namespace vd;

namespace {

// Holds its own copies of the strings, so a snapshot taken from a record stays as it was while
// join_tokens changes that record in place. The separator is what stands before the token; an
// empty one means the token is glued to the one before it.
struct PlainToken {
    std::string text;
    std::string separator;
    TokenKind kind;
    friend bool operator==(const PlainToken&, const PlainToken&) = default;
    // GoogleTest finds this through argument-dependent lookup and prints both token lists with it
    // when a comparison fails; the brackets and bars keep blank separators visible.
    friend void PrintTo(const PlainToken& t, std::ostream* os) {
        *os << "[" << t.separator << "|" << t.text << "|" << static_cast<int>(t.kind) << "]";
    }
};

constexpr auto number = TokenKind::number;
constexpr auto word = TokenKind::word;
constexpr auto sign = TokenKind::sign;
constexpr auto initials = TokenKind::initials;
constexpr auto markup = TokenKind::markup;

// The parameter is unsigned because a plain char may be signed, and an accented letter of
// Windows-1252 would then be negative and miss the upper range.
bool capital(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 223); }
bool small_initial(unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 224 || c == 156; }

// Tokens numbered from 1; a position past the count reads as an empty token with an empty separator.
class ShiftingArray {
public:
    // Takes its own copy of the tokens but only a reference to the tables, which must outlive this
    // object.
    ShiftingArray(std::vector<PlainToken> tokens, const SegmentationTables& tables)
        : v_(std::move(tokens)), tables_(tables) {}

    // The bound is the count before any join. Joins shrink the array, so the last positions may
    // lie past its end; step() lets them go by.
    std::vector<PlainToken> run() {
        const int n = count();
        int i = 1;
        while (i <= n) i = step(i);
        return v_;
    }

private:
    int count() const { return static_cast<int>(v_.size()); }
    // Past either end this gives an empty string, so a caller may compare a neighbour or read its
    // first character (a zero byte, neither capital nor small) without a range check.
    std::string text(int i) const { return i >= 1 && i <= count() ? v_[i - 1].text : std::string(); }
    // Also true outside the array, so a rule that needs a real neighbour must compare the position
    // with the count as well.
    bool touches(int i) const { return i < 1 || i > count() || v_[i - 1].separator.empty(); }
    // Unlike text() and touches(), this has no range check: callers first make sure that i lies
    // between 1 and the count.
    TokenKind kind(int i) const { return v_[i - 1].kind; }
    bool number_or_word(int i) const { return kind(i) == number || kind(i) == word; }

    // Joins a to b into a, with `k` as its kind (its own kind when none); the later tokens move down.
    void join(int a, int b, std::optional<TokenKind> k = {}) {
        // Only the texts are added up. The separators of the joined tokens are lost, and the
        // result keeps the separator of a.
        for (int j = a + 1; j <= b; ++j) v_[a - 1].text += v_[j - 1].text;
        if (k) v_[a - 1].kind = *k;
        // Positions start at 1 and the vector at 0, so this removes positions a + 1 to b: join(2,
        // 4) erases indexes 2 and 3.
        v_.erase(v_.begin() + a, v_.begin() + b);
    }

    bool known(std::string_view w) const { return tables_.is_known_form(w); }

    // Returns the next scan position.
    int step(int i) {
        if (i > count()) return i + 1;
        const std::string x = text(i);
        // Compared as written, so "er" after a number joins and "ER" does not. The \xE8 byte is
        // "è" in Windows-1252.
        static const std::vector<std::string> ordinals = {
            "e", "er", "re", "res", "ers", "\xE8re", "\xE8res", "eres", "eme", "\xE8me", "emes", "\xE8mes",
            "i\xE8me", "ieme", "iemes", "i\xE8mes", "th", "rd", "nd"};
        if (std::find(ordinals.begin(), ordinals.end(), x) != ordinals.end()) {
            // "1" then "er" becomes the number "1er". A suffix standing anywhere else is passed
            // over, with no other rule tried on it.
            if (i >= 2 && touches(i) && kind(i - 1) == number) {
                join(i - 1, i, number);
                return i;  // the token after the result has moved down to i
            }
            return i + 1;
        }
        if (x == "www" || x == "http" || x == "@") return address(i);
        const auto c = x.size() == 1 ? static_cast<unsigned char>(x[0]) : 0;
        if (x.size() == 1 && (c == '-' || c == 30 || c == 150 || c == 151 || c == 172 || c == 173)) return hyphen(i);
        if (x.size() == 1 && (c == '\'' || c == 146 || c == 145 || c == '`')) return apostrophe(i);
        // Both sides must touch: "12,5" joins and "12, 5" does not. The result is again a number,
        // and the token after it now stands at i, so in "10:30:15" the second colon finds "10:30"
        // before it and joins too.
        if ((x == "," || x == ":") && i >= 2 && i < count() && touches(i) && touches(i + 1) &&
            kind(i - 1) == number && kind(i + 1) == number) {
            join(i - 1, i + 1, number);
            return i;
        }
        // No test of touching here: "3 / 4" becomes "3/4", its blanks going with the dropped
        // separators.
        if ((x == "+" || x == "/" || x == "*") && i >= 2 && i < count() && kind(i - 1) == number &&
            kind(i + 1) == number) {
            join(i - 1, i + 1, number);
            return i;
        }
        if (x == ".") return full_stop(i);
        return i + 1;
    }

    int address(int i) {
        // Grows the address both ways from its marker until a gap, markup, the end of the line or
        // the limit of 20 tokens before and 24 after.
        int first = i, before = 0;
        while (before < 20 && first > 1 && touches(first) && kind(first - 1) != markup) --first, ++before;
        int last = i, after = 0;
        while (after < 24 && last < count() && touches(last + 1) && kind(last + 1) != markup) ++last, ++after;
        const std::string separator = v_[first - 1].separator;
        // The kind is worked out before the join moves anything. A marker with nothing glued after
        // it keeps its own kind.
        join(first, last, after > 0 ? word : kind(i));
        v_[first - 1].separator = separator;
        std::string& t = v_[first - 1].text;
        const char end = t.back();
        // One closing sign is handed back to the sentence: "a@b." gives "a@b" and ".". At least
        // two tokens were joined, so the address is not left empty.
        if (before + after > 0 && std::string_view(".:?!;,").find(end) != std::string_view::npos) {
            t.pop_back();
            v_.insert(v_.begin() + first, PlainToken{std::string(1, end), "", sign});
        }
        // The position just after the address, so a sign split off above is itself scanned next.
        return first + 1;
    }

    int hyphen(int i) {
        // The count is compared explicitly because touches() is also true past the end. A hyphen
        // that opens the line passes, with an empty p.
        if (!touches(i) || i + 1 > count() || !touches(i + 1)) return i + 1;
        const std::string p = i >= 2 ? text(i - 1) : std::string(), f = text(i + 1);
        // The hyphen goes with the post-clitic and not with the word before: "dit-il" gives "dit"
        // and "-il". "rendez-vous" is kept out so that it can become one word below.
        if (p + f != "rendezvous" && tables_.postclitiques.contains(f)) {
            join(i, i + 1, sign);
            return i + 1;
        }
        // For "va-l'en" this gives "va", "-l" and "'en". The kind of the letter is read first
        // because the first join moves the apostrophe down to i + 1.
        if ((f == "t" || f == "l" || f == "m") && text(i + 2) == "'" && text(i + 3) == "en") {
            const TokenKind kf = kind(i + 1);
            join(i, i + 1, sign);
            join(i + 1, i + 2, kf);
            return i + 1;
        }
        if (i >= 2 && number_or_word(i - 1) && number_or_word(i + 1)) {
            // A prefix is cut off only when the whole is unknown and the rest is known: with the
            // tables of this test "M-b" gives "M-" and "b", while "a-b" is a known form and stays
            // whole.
            if (tables_.prefixes.contains(p) && !known(p + text(i) + f) && known(f)) {
                // The prefix ends in a plain hyphen whichever dash stood in the line; the joins
                // elsewhere keep the byte as it was.
                v_[i - 2].text = p + "-";
                v_[i - 2].kind = word;
                v_.erase(v_.begin() + (i - 1));
                return i;
            }
            join(i - 1, i + 1, word);
            return i;
        }
        return i + 1;
    }

    int apostrophe(int i) {
        if (i >= 2 && touches(i) && touches(i + 1) && kind(i - 1) != markup) {
            std::string m = text(i - 1);
            MINUSCULISER(m);
            // Tried before the three-token form, so an elided word does not swallow the word after
            // it. Only the copy m went through MINUSCULISER; the joined token keeps the letters of
            // the line.
            if (tables_.formes_elidees.contains(m)) {
                join(i - 1, i, word);
                return i;
            }
            if (i + 1 <= count()) {
                m = text(i - 1) + text(i) + text(i + 1);
                MINUSCULISER(m);
                if (known(m)) {
                    join(i - 1, i + 1);
                    return i;
                }
            }
        }
        return i + 1;
    }

    int full_stop(int i) {
        if (i >= 2 && i < count() && touches(i) && touches(i + 1) && kind(i - 1) == number && kind(i + 1) == number) {
            join(i - 1, i + 1, number);
            return i;
        }
        // A stop that ends the line stays a token of its own, even after initials: "U.S.A." at the
        // end gives "U.S.A" and ".".
        if (i == count()) return i + 1;
        // Counts the stops glued after this one, so "..." becomes one sign. This comes before the
        // rules on initials, which would otherwise take the first stop.
        int run = 0;
        while (i + 1 + run <= count() && text(i + 1 + run) == "." && touches(i + 1 + run)) ++run;
        if (run > 0) {
            join(i, i + run, sign);
            return i + 1;
        }
        if (i < 2) return i + 1;
        const std::string p = text(i - 1), f = text(i + 1);
        if (touches(i) && touches(i + 1) && capital(p.back()) && capital(f[0])) {
            // "U.S.A" grows in two steps: "U" and "S" make "U.S" of kind initials, which may then
            // take "A" although it is longer than one letter.
            if ((kind(i - 1) != initials && p.size() > 1) || f.size() > 1) {
                if (p == "M" || p == "MM") {
                    join(i - 1, i, word);
                    return i;
                }
            } else {
                join(i - 1, i + 1, initials);
                return i;
            }
        }
        // Taking the closing stop turns initials into a word, so the run cannot grow further.
        if (kind(i - 1) == initials) {
            join(i - 1, i, word);
            return i;
        }
        if (touches(i) && p.size() == 1 && capital(p[0])) {
            join(i - 1, i);
            return i;
        }
        // Needs a gap and a small letter after the stop: "a. b" joins "a.", whereas before a
        // capital the stop may end a sentence.
        if (!touches(i + 1) && small_initial(f[0]) && kind(i - 1) != markup) {
            std::string m = p;
            MINUSCULISER(m);
            if (tables_.is_abbreviation(m)) {
                join(i - 1, i, word);
                return i;
            }
        }
        // The stop joins the extension and not the name: "b.en" gives "b" and ".en".
        if (touches(i + 1) && small_initial(f[0]) && tables_.is_domain(f)) {
            join(i, i + 1);
            return i + 1;
        }
        return i + 1;
    }

    std::vector<PlainToken> v_;
    const SegmentationTables& tables_;
};

// Copies the tokens out of the record; called before and after join_tokens to give both sides the
// same shape.
std::vector<PlainToken> plain(const TokenRecord& r) {
    std::vector<PlainToken> out;
    for (const Token& t : r.tokens) out.push_back({std::string(r.text(t)), std::string(r.separator(t)), t.kind});
    return out;
}

}  // namespace

TEST(JoiningScan, AgreesWithTheRulesReadOverAShiftingArray) {
    // The same few words sit in several tables ("a" is a prefix, an abbreviation, a known form and
    // a domain), so the rules compete and their order is put to the test.
    SegmentationTables tables;
    for (std::string_view w : {"l", "qu", "d"}) tables.formes_elidees.add(w);
    for (std::string_view w : {"il", "t", "en"}) tables.postclitiques.add(w);
    for (std::string_view w : {"a", "M"}) tables.prefixes.add(w);
    tables.abreviations.append(CLE_ALPHA_LONGUEUR("a"), "a");
    for (std::string_view w : {"a", "b", "a-b", "a'b", "e", "M"}) tables.formes_connues.append(CLE_ALPHA_LONGUEUR(w), w);
    for (std::string_view w : {"a", "en"}) tables.domaines[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(w).classe_lettre)].add(w);

    // Lines of random pieces: letters, digits, the signs of the rules (several hyphens and apostrophes),
    // the words the tables hold, address markers, blanks, markup.
    const std::string_view pieces[] = {"a", "A", "b", "B", "M", "MM", "t", "l", "en", "il", "e", "er", "1", "22",
                                       ".", ".", ".", ",", ":", ";", "'", "\x92", "-", "-", "\x96", "@", "www",
                                       "http", "/", "+", "*", "?", "<", ">", " ", " ", " ", "\xA0", "\t", "\x85"};
    // The fixed seed and the plain remainders give the same lines on each platform; the standard's
    // distributions would not promise that.
    std::mt19937 rng(20261213);
    // The record and the work string serve all rounds, so anything left over from an earlier line
    // would show as a difference.
    TokenRecord record;
    std::string mot;
    for (int round = 0; round < 100'000; ++round) {
        std::string line;
        for (int k = static_cast<int>(rng() % 40); k > 0; --k) line += pieces[rng() % std::size(pieces)];
        cut_line(line, record);
        // The plain reading must take its copy first, since join_tokens overwrites the record.
        const std::vector<PlainToken> expected = ShiftingArray(plain(record), tables).run();
        join_tokens(record, tables, mot);
        ASSERT_EQ(plain(record), expected) << "line: " << line;
    }
}
