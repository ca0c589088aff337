#include "toolkit/date_cut.h"

#include <gtest/gtest.h>

#include "platform/text.h"

using namespace vd;

namespace {

// Each window's answers, checked in the order of its messages; the rows a window takes alike are one row.
TEST(DateCut, AnswersAreReadAsEachWindowReadsThem) {
    struct Row {
        std::string_view answer;
        DateCutForm form;
        DateCut cut;
        std::string refusal;  // empty: taken
    };
    // Literals named first: clang 14 crashes on them inside a braced list.
    const std::string digits = "Vous ne devez saisir que des chiffres. Recommencez";
    const std::string dash(
        "Vous devez séparer les deux rubriques de votre réponse par un tiret. Recommencez"_w);
    const std::string zero("Le nombre de caractères pertinents ne peut être égal à zéro. Recommencez"_w);
    const std::string format("Vérifiez le format de cette saisie. Recommencez"_w);
    const auto home = DateCutForm::home;
    const auto statistics = DateCutForm::statistics;
    const std::vector<Row> rows = {
        // A start, then a length, whatever their order: the year, the month, the century's digit, the
        // year's last two.
        {"1-4", home, {1, 4}, ""}, {"1-4", statistics, {1, 4}, ""},
        {"6-2", home, {6, 2}, ""}, {"6-2", statistics, {6, 2}, ""},
        {"2-1", statistics, {2, 1}, ""}, {"3-2", statistics, {3, 2}, ""}, {"10-4", statistics, {10, 4}, ""},
        // Typed blanks at the ends are no part of the answer; a blank inside is.
        {" 1-4\xA0", home, {1, 4}, ""}, {"\xA0" "1-4\t", statistics, {1, 4}, ""}, {" 1 -4 ", home, {}, digits},
        {"1/4", home, {}, digits}, {"1-4a", statistics, {}, digits},
        {"", home, {}, dash}, {"14", home, {}, dash}, {"14", statistics, {}, dash},
        {"-4", home, {}, dash}, {"1-", home, {}, dash}, {"1-4-2", home, {}, dash},
        {"1-0", home, {}, zero}, {"1-0", statistics, {}, zero},
        // The home window keeps the whole dates from a start of 0; the statistics window takes 3 or 4
        // characters from a character.
        {"0-4", home, {0, 4}, ""}, {"0-4", statistics, {}, format},
        {"12-40", home, {12, 40}, ""}, {"12-40", statistics, {}, format},
        {"-4", statistics, {}, format}, {"1--4", statistics, {}, format},
        {"99999999999-1", home, {2147483647, 1}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.answer) + (r.form == home ? " home" : " statistics"));
        const DateCutAnswer read = read_date_cut(r.answer, r.form);
        EXPECT_EQ(read.refusal, r.refusal);
        ASSERT_EQ(read.cut.has_value(), r.refusal.empty());
        if (read.cut) {
            EXPECT_EQ(read.cut->debut, r.cut.debut);
            EXPECT_EQ(read.cut->longueur, r.cut.longueur);
        }
    }
}

// A cut passes a date's end when its last character lies past the date's last; a start of 0 keeps the
// whole date. The refusal names the cut and the date with its length.
TEST(DateCut, ACutPastADatesEndIsNamed) {
    struct Row {
        DateCut cut;
        std::string_view date;
        bool past;
    };
    const Row rows[] = {
        {{1, 4}, "1857", false}, {{4, 1}, "1857", false}, {{5, 1}, "1857", true}, {{2, 4}, "1857", true},
        {{9, 2}, "2001-03-15", false}, {{9, 3}, "2001-03-15", true}, {{0, 40}, "1857", false},
        {{2147483647, 2147483647}, "1857", true}, {{1, 1}, "", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.cut.debut) + "-" + std::to_string(r.cut.longueur) + " " + std::string(r.date));
        EXPECT_EQ(passes_date_end(r.cut, r.date), r.past);
    }
    EXPECT_EQ(date_cut_refusal({5, 1}, "1857", ". Recommencez"),
              "La plage 5-1 dépasse la fin de la date « 1857 » (4 caractères). Recommencez"_w);
    EXPECT_EQ(date_cut_refusal({9, 4}, "1", " : rien n'a été écrit. Recommencez"_w),
              "La plage 9-4 dépasse la fin de la date « 1 » (1 caractère) : rien n'a été écrit. Recommencez"_w);
}

TEST(DateCut, TheQuestionShowsTheExampleDate) {
    EXPECT_EQ(date_cut_question("1857-03-01"),
              "Quelle partie de la date est-elle à prendre en compte ? Le format de date est : 1857-03-01. Inscrivez le n° "
              "du 1er caractère  pertinent, un tiret puis le nombre de caractères à retenir."_w);
    for (const std::string_view name : {"DATE", "Date", "date"}) EXPECT_TRUE(is_date_name(name));
    for (const std::string_view name : {"DATES", "dATE", " DATE"}) EXPECT_FALSE(is_date_name(name));
}

}  // namespace
