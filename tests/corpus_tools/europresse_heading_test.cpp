#include "corpus_tools/europresse_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

using namespace vd;

TEST(EuropresseHeading, JournalAndDateValues) {
    const std::vector<std::string> months = {"janvier", "f\xE9vrier", "mars", "avril", "mai", "juin", "juillet",
                                             "ao\xFBt", "septembre", "octobre", "novembre", "d\xE9""cembre"};
    struct Row {
        std::string_view name, journal_line, date_line;
        std::string_view journal, date;
        bool journal_problem, date_problem;
    };
    const Row rows[] = {
        {"issue number and page", "Le Courrier de Valnor, no. 12", "Culture, mercredi 16 mai 2012, p. 12",
         "Le_Courrier_de_Valnor", "2012_05_16", false, false},
        {"one-digit day, two-digit month", "Le Soir", "Monde, jeudi 5 d\xE9""cembre 2013", "Le_Soir", "2013_12_05", false,
         false},
        {"doubled blank", "Le  Soir", "x, lundi  1 mars 2010", "Le__Soir", "2010_03_01", false, false},
        {"capitalised month", "Le Soir", "x, mercredi 16 Mai 2012", "Le_Soir", "2012_16", false, true},
        {"no journal before the comma", ", no. 3", "x, mercredi 16 mai 2012", "Avant", "2012_05_16", true, false},
        {"empty lines", "", "", "Avant", "", true, true},
        {"date line without comma", "Le Soir", "mercredi 16 mai 2012", "Le_Soir", "", false, true},
        {"three words", "Le Soir", "x, 16 mai 2012", "Le_Soir", "_0mai", false, true},
        {"signs a header cannot hold", "Le>Soir <X=1>", "x, lundi 1 mars 2010", "Le_Soir__X_1_", "2010_03_01", false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ArticleHeading heading = read_article_heading(row.journal_line, row.date_line, "Avant", months);
        EXPECT_EQ(heading.journal, row.journal);
        EXPECT_EQ(heading.date, row.date);
        EXPECT_EQ(heading.journal_problem, row.journal_problem);
        EXPECT_EQ(heading.date_problem, row.date_problem);
    }
}
