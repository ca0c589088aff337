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
        {"ŠŸŽ"_w, "ŠŸŽ"_w},            // left as they are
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
        {"ÉTÉ"_w, 2}, {"x×Y"_w, 0}, {"×"_w, 2},   {"Straße"_w, 1}, {"ß"_w, 0}, {"Šk"_w, 0}};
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
    // Folding undoes it for the capitals that the case rules know.
    for (int c = 0; c < 256; ++c) {
        const auto small = static_cast<char>(c);
        if (is_small_letter(static_cast<unsigned char>(c)) && is_capital(static_cast<unsigned char>(capital_of(small)))) {
            EXPECT_EQ(fold_capital(capital_of(small)), small) << c;
        }
    }
}
