#include "toolkit/table_years.h"

#include <gtest/gtest.h>

#include "platform/text.h"

using namespace vd;

namespace {

// The years a table leaves out are named in year order with what they hold; when no entry lies in the
// table's years, the line follows the one that says so.
TEST(TableYears, TheYearsLeftOutAreNamedWithWhatTheyHold) {
    const TableYears years{1993, 2013};
    EXPECT_TRUE(years.holds(1993) && years.holds(2013));
    EXPECT_FALSE(years.holds(1992) || years.holds(2014));
    const YearsLeftOut left_out = {{2016, "3 articles, 120 mots"}, {1990, "1 article, 4 mots"}};
    EXPECT_EQ(years_left_out_line(years, "absentes des tableaux", left_out, false),
              "Années hors de 1993-2013, absentes des tableaux : 1990 (1 article, 4 mots), 2016 (3 articles, 120 mots)"_w);
    EXPECT_EQ(years_left_out_line(years, "absentes des tableaux", left_out, true),
              "Années des entrées : 1990 (1 article, 4 mots), 2016 (3 articles, 120 mots)"_w);
    EXPECT_EQ(years_left_out_line(years, "absentes des tableaux", {}, false), "");
    EXPECT_EQ(no_entry_in_years({1981, 2015}, " : rien n'a été écrit."_w),
              "Aucune entrée n'a d'année de 1981 à 2015 : rien n'a été écrit."_w);
    // A box's note: each line after a line end, the first saying that none lies in the years.
    EXPECT_EQ(years_left_out_note(years, " : rien."_w, "absentes", {{2016, "1 article, 4 mots"}}, true),
              "\r\nAucune entrée n'a d'année de 1993 à 2013 : rien.\r\nAnnées des entrées : 2016 (1 article, 4 mots)"_w);
    EXPECT_EQ(years_left_out_note(years, " : rien."_w, "absentes", {{2016, "1 article, 4 mots"}}, false),
              "\r\nAnnées hors de 1993-2013, absentes : 2016 (1 article, 4 mots)"_w);
    EXPECT_EQ(years_left_out_note(years, " : rien."_w, "absentes", {}, true), "");
}

}  // namespace
