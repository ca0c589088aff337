#include "toolkit/case_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

using namespace vd;

namespace {

struct Row {
    std::string_view given;
    std::string_view expected;
};

}  // namespace

TEST(CaseRules, LowerCasingWithTheInitialERules) {
    const Row rows[] = {
        {"Etre", "être"_w},
        {"Etres", "êtres"_w},
        {"Etreinte", "étreinte"_w},  // only the words Etre and Etres take ê
        {"Etrennes", "étrennes"_w},
        {"Elle", "elle"},
        {"Elles", "elles"},
        {"Eau", "eau"},
        {"Eaux", "eaux"},
        {"Etat", "état"_w},
        {"Ecole", "école"_w},
        {"Echo", "écho"_w},
        {"Ecrire", "écrire"_w},
        {"Eglise", "église"_w},
        {"Eté"_w, "été"_w},
        {"Ete", "éte"_w},  // only the initial changes
        {"Eole", "éole"_w},
        {"Eaque", "éaque"_w},
        {"Elève"_w, "élève"_w},
        {"Est", "est"},
        {"Entre", "entre"},
        {"Esprit", "esprit"},
        {"Emma", "emma"},
        {"Exemple", "exemple"},
        {"Eux", "eux"},
        {"Eh", "eh"},
        {"E", "e"},
        {"Et", "et"},
        {"ETAT", "etat"},  // the accent rules need a small second letter
        {"Étude"_w, "étude"_w},
        {"eTAT", "etat"},  // a small initial e is never touched
        {"LÉON"_w, "léon"_w},
        {"ŒUVRE"_w, "œuvre"_w},
        {"ÀÉÎÕÜÝÞ"_w, "àéîõüýþ"_w},
        {"3×4"_w, "3×4"_w},            // × is a sign, not a capital
        {"STRAßE"_w, "straße"_w},      // ß is already small
        {"ŠKODA"_w, "škoda"_w},         // Š, Ž, Ÿ fold like every capital
        {"ŽIŽEK"_w, "žižek"_w},
        {"ŸVONNE"_w, "ÿvonne"_w},
        {"šžÿœ"_w, "šžÿœ"_w},
        {"L'ONU", "l'onu"},
        {"", ""},
    };
    std::string word;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.given);
        word = r.given;
        MINUSCULISER(word);
        EXPECT_EQ(word, r.expected);
    }
}

TEST(CaseRules, CasePattern) {
    const std::pair<std::string_view, std::int16_t> rows[] = {
        {"paris", 0}, {"Paris", 1}, {"PARIS", 2}, {"ParIS", 1}, {"iPod", 0}, {"l'ONU", 3},
        {"1789", 2},  {"", 2},      {"à"_w, 0},   {"À"_w, 2},   {"œuf"_w, 0}, {"Œuf"_w, 1},
        {"ÉTÉ"_w, 2}, {"x×Y"_w, 0}, {"×"_w, 2},   {"Straße"_w, 1}, {"ß"_w, 0}, {"Šk"_w, 1},
        {"Žižkov"_w, 1}, {"Ÿvonne"_w, 1}, {"ŠKODA"_w, 2}, {"škoda"_w, 0}, {"l'ŠK"_w, 3}};
    for (const auto& [word, code] : rows) {
        SCOPED_TRACE(word);
        EXPECT_EQ(ANALYSER_CASSE(word), code);
    }
}

TEST(CaseRules, LowerCaseKeyWithoutAccents) {
    const Row rows[] = {
        {"Œuvre"_w, "ouvre"},
        {"Ærosol"_w, "arosol"},
        {"Noël"_w, "noel"},
        {"Ñandú"_w, "nandu"},
        {"Ørsted"_w, "ørsted"_w},
        {"ŠŽŸ"_w, "šžÿ"_w},  // folded, then kept: no base letter is written for them
        {"Straße"_w, "straße"_w},
        {"ÇA VA"_w, "ca va"},
        {"ÀÁÂÃÄÅ"_w, "aaaaaa"},
        {"ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ"_w, "eeee iiii ooooo uuuu"},
        {"ðý÷þÿ×"_w, "ðý÷þÿ×"_w},
        {"", ""},
    };
    std::string word;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.given);
        word = r.given;
        MINUSCULES_SANS_ACCENTS(word);
        EXPECT_EQ(word, r.expected);
    }
}

TEST(CaseRules, CapitalOfEachCharacter) {
    // Every small letter that Windows-1252 pairs with a capital gets it, the four outside the 32-code
    // rule included; signs, ß and capitals stay.
    const Row rows[] = {
        {"azéèçàôîûùâëïüþœšžÿ"_w, "AZÉÈÇÀÔÎÛÙÂËÏÜÞŒŠŽŸ"_w},
        {"÷ß1 -'AÉŒ"_w, "÷ß1 -'AÉŒ"_w},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.given);
        std::string word(r.given);
        for (char& c : word) c = capital_of(c);
        EXPECT_EQ(word, r.expected);
    }
    // The two maps are one pairing: every capital folds to a small letter whose capital it is, and every
    // other byte is its own fold and has no capital but itself or one that folds back to it.
    int capitals = 0;
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<char>(c);
        const auto b = static_cast<unsigned char>(c);
        if (is_capital(b)) {
            ++capitals;
            EXPECT_TRUE(is_small_letter(static_cast<unsigned char>(fold_capital(ch)))) << c;
            EXPECT_EQ(capital_of(fold_capital(ch)), ch) << c;
        } else {
            EXPECT_EQ(fold_capital(ch), ch) << c;
            EXPECT_TRUE(capital_of(ch) == ch || fold_capital(capital_of(ch)) == ch) << c;
        }
    }
    EXPECT_EQ(capitals, 26 + 30 + 4);  // A-Z, À-Þ but ×, and Š Œ Ž Ÿ
}

// A capital initial is tested over one range: Š, Ž, Ÿ belong to it as À-Þ do, Œ does not, and the two
// signs × and ß that À-ß spans stay in it.
TEST(CaseRules, CapitalRangeOfAnInitial) {
    for (const std::string_view in : {"A", "Z", "À", "Þ", "×", "ß", "Š", "Ž", "Ÿ"})
        EXPECT_TRUE(in_capital_range(static_cast<unsigned char>(from_utf8(in).front()))) << in;
    for (const std::string_view out : {"a", "à", "š", "ž", "ÿ", "Œ", "œ", "1", "-"})
        EXPECT_FALSE(in_capital_range(static_cast<unsigned char>(from_utf8(out).front()))) << out;
}
