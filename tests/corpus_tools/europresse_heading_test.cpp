#include "corpus_tools/europresse_heading.h"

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
        bool no_journal_line = false;
    };
    const Row rows[] = {
        {"issue number and page", "Le Courrier de Valnor, no. 12", "Culture, mercredi 16 mai 2012, p. 12",
         "Le_Courrier_de_Valnor", "2012_05_16", false, false},
        {"one-digit day, two-digit month", "Le Soir", "Monde, jeudi 5 d\xE9""cembre 2013", "Le_Soir", "2013_12_05", false,
         false},
        {"doubled blank", "Le  Soir", "x, lundi  1 mars 2010", "Le__Soir", "2010_03_01", false, false},
        {"first of the month", "Le Monde", "x, dimanche 1er avril 2012", "Le_Monde", "2012_04_01", false, false},
        {"blanks at the ends of the journal line", " Le Monde \t, no 3", "x, lundi 16 avril 2012", "Le_Monde",
         "2012_04_16", false, false},
        {"journal line of blanks", "  , no 3", "x, lundi 16 avril 2012", "Avant", "2012_04_16", true, false},
        {"capitalised month", "Le Soir", "x, mercredi 16 Mai 2012", "Le_Soir", "2012_16", false, true},
        {"no journal before the comma", ", no. 3", "x, mercredi 16 mai 2012", "Avant", "2012_05_16", true, false},
        {"empty lines", "", "", "Avant", "", true, true},
        {"date line without comma", "Le Soir", "mercredi 16 mai 2012", "Le_Soir", "", false, true},
        {"three words", "Le Soir", "x, 16 mai 2012", "Le_Soir", "_0mai", false, true},
        {"signs a header cannot hold", "Le>Soir <X=1>", "x, lundi 1 mars 2010", "Le_Soir__X_1_", "2010_03_01", false,
         false},
        // A no-break space is a blank to the eye: at the ends it goes, inside it is written "_".
        {"no-break space at the end", "Le Monde\xA0", "x, lundi 16 avril 2012", "Le_Monde", "2012_04_16", false, false},
        // A soft hyphen is no character of a journal's name, at a word's edge or inside it (a Windows-1252
        // export keeps it between two letters): "Le Télé" soft hyphen "gramme" is one journal.
        {"soft hyphens at the edges of words", "\xADLa\xAD Croix\xAD\xAD, no 3", "x, lundi 16 avril 2012", "La_Croix",
         "2012_04_16", false, false},
        {"soft hyphen inside a word", "Le T\xE9l\xE9\xADgramme", "x, lundi 16 avril 2012", "Le_T\xE9l\xE9gramme", "2012_04_16",
         false, false},
        {"no-break spaces inside and around", "\xA0Le\xA0Monde \xA0, no 3", "x, lundi 16 avril 2012", "Le_Monde",
         "2012_04_16", false, false},
        {"journal line of no-break spaces", "\xA0\xA0, no 3", "x, lundi 16 avril 2012", "Avant", "2012_04_16", true, false},
        // Written as the file name writes them, so that the header and the file name are one journal.
        {"slash, colon, backslash and TAB", "AFP / Infos:\\Monde\tdu jour", "x, lundi 16 avril 2012",
         "AFP___Infos__Monde_du_jour", "2012_04_16", false, false},
        // The journal line is missing: the date line comes first, its rubric before the ",".
        {"no journal line", "Culture, dimanche 1er avril 2012, p. 22", "Le concert a eu lieu.", "Avant", "", false, false,
         true},
        {"no journal line, title with a comma", "Culture, lundi 16 avril 2012", "Paris, la nuit", "Avant", "", false,
         false, true},
        // The journal line is missing whatever the title under the date line holds: a title with a date
        // after a comma does not make the rubric a journal.
        {"no journal line, title with a date after a comma", "Politique, lundi 16 avril 2012, p. 3",
         "Paris, lundi 16 avril 2012 : le vote", "Avant", "", false, false, true},
        {"no journal line, title that reads whole as a date line", "Culture, lundi 16 avril 2012",
         "x, lundi 16 avril 2012", "Avant", "", false, false, true},
        // A title that does not read whole as a date is no date line: a missing date, not a missing journal.
        {"month in a title", "Le Soir", "Le 16 avril 2012", "Le_Soir", "", false, true},
        {"day in words", "Culture, lundi seize avril 2012", "Paris, la nuit", "Culture", "_0nuit", false, true},
        // French typography joins "1er" and the month with a no-break space: a blank between words.
        {"no-break space after the first of the month", "L'Humanit\xE9", "Politique, lundi 1er\xA0octobre 2012, p. 6",
         "L'Humanit\xE9", "2012_10_01", false, false},
        {"no-break spaces between every word", "Le Soir", "x,\xA0mardi\xA0" "5\xA0mars\xA0" "2013\xA0", "Le_Soir",
         "2013_03_05", false, false},
        {"no journal line, no-break spaces in the date", "Culture, lundi 1er\xA0octobre\xA0" "2012", "Titre", "Avant", "",
         false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ArticleHeading heading = read_article_heading(row.journal_line, row.date_line, "Avant", months);
        EXPECT_EQ(heading.journal, row.journal);
        EXPECT_EQ(heading.date, row.date);
        EXPECT_EQ(heading.journal_problem, row.journal_problem);
        EXPECT_EQ(heading.date_problem, row.date_problem);
        EXPECT_EQ(heading.no_journal_line, row.no_journal_line);
    }
}

// A journal-day name too long for the disk once later commands add to it is shortened, not refused: its
// date and ".txt" stay, its journal part is cut for a mark drawn from the whole name.
TEST(EuropresseHeading, FileNamesTooLongForTheDiskAreShortened) {
    const auto utf8_bytes = [](std::string_view name) { return to_utf8(name).size(); };
    EXPECT_EQ(journal_day_file_name("Le_Soir", "2013_12_05"), "Le_Soir_2013_12_05.txt");
    // 220 + 15 bytes: the longest name kept as it is, which leaves the room of the XML export's
    // "_<document>" (a name of 255 bytes stopped it).
    const std::string fits(220, 'J');
    EXPECT_EQ(journal_day_file_name(fits, "2013_12_05"), fits + "_2013_12_05.txt");
    EXPECT_EQ(utf8_bytes(journal_day_file_name(fits + "J", "2013_12_05")), longest_text_name + 4);

    const std::string common(300, 'J');
    const std::string one = journal_day_file_name(common + "_Edition_du_matin", "2013_12_05");
    const std::string other = journal_day_file_name(common + "_Edition_du_soir", "2013_12_05");
    for (const std::string& name : {one, other}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(utf8_bytes(name), longest_text_name + 4);
        EXPECT_TRUE(name.starts_with("JJJJ"));
        EXPECT_TRUE(name.ends_with("_2013_12_05.txt"));
        EXPECT_EQ(name.find('~'), longest_text_name + 4 - 15 - 17);
    }
    EXPECT_NE(one, other);
    EXPECT_EQ(journal_day_file_name(common + "_Edition_du_matin", "2013_12_05"), one);
    EXPECT_NE(journal_day_file_name(common + "_Edition_du_matin", "2013_12_06"), one);
    // Names the disk takes for one another stay one file.
    EXPECT_EQ(journal_day_file_name(common + "_EDITION_DU_MATIN", "2013_12_05"), one);
    // Every day of one journal, a day whose month was not found included, gives one journal part, which
    // "Structure" takes for one source.
    const std::string journal_part = one.substr(0, one.size() - 15);
    for (const char* date : {"2013_12_06", "2014_01_31", "2013_05"}) {
        SCOPED_TRACE(date);
        EXPECT_EQ(journal_day_file_name(common + "_Edition_du_matin", date), journal_part + "_" + date + ".txt");
    }

    // Accented letters take two bytes of UTF-8, "€" three: the cut falls between whole characters.
    const std::string accented = journal_day_file_name(std::string(200, '\xE9') + "\x80", "2013_12_05");
    EXPECT_LE(utf8_bytes(accented), longest_text_name + 4);
    EXPECT_TRUE(accented.ends_with("_2013_12_05.txt"));
    EXPECT_EQ(accented.find('\x80'), std::string::npos);
    EXPECT_EQ(from_utf8(to_utf8(accented)), accented);

    // A date line gone wrong can make the date part itself too long: the whole name is cut.
    const std::string long_date = journal_day_file_name("Le_Soir", std::string(400, '9'));
    EXPECT_EQ(utf8_bytes(long_date), longest_text_name + 4);
    EXPECT_TRUE(long_date.starts_with("Le_Soir_999"));
    EXPECT_TRUE(long_date.ends_with(".txt"));
}
