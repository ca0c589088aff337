/*
 * Runs the corpus tools (calendar, press names, structure tables, text lists, string set search)
 * and compares their results with values worked out by hand or by an independent method. The pure
 * functions are called directly, mostly from tables of rows. The tools that write files work
 * through a FileSystem, either on drive letters mapped to scratch folders or on a small disk that
 * fills during the write. In those disk-full tests the failure message, the paths left and the
 * bytes of the earlier file are joined into one string, so a single comparison covers the whole
 * state after the failure. Each test builds its own input, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "corpus_tools/corpus_structure.h"
#include "corpus_tools/list_tools.h"
#include "corpus_tools/press_synopsis.h"
#include "corpus_tools/string_set_search.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "support/scratch.h"
#include "support/small_disk.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Sunday comes first because weekday::c_encoding() numbers the days 0 for Sunday to 6 for Saturday
// and is used directly as the index here.
constexpr std::string_view french_weekdays[] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};

}  // namespace

TEST(Weekday, MatchesTheGregorianCalendarFrom1900To2099) {
    using namespace std::chrono;
    int checked = 0;
    for (sys_days day = sys_days{1900y / January / 1}; day <= sys_days{2099y / December / 31}; day += days{1}) {
        const year_month_day date{day};
        // The expected name comes from the chrono calendar, so the function under test is never
        // checked against its own arithmetic.
        const std::string_view expected = french_weekdays[weekday{day}.c_encoding()];
        const std::string_view got = JOUR_DE_LA_SEMAINE(static_cast<unsigned>(date.day()),
                                                        static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
        if (got != expected) {
            ADD_FAILURE() << static_cast<int>(date.year()) << "-" << static_cast<unsigned>(date.month()) << "-"
                          << static_cast<unsigned>(date.day()) << ": " << got << " instead of " << expected;
            // One wrong day is enough: a fault in the formula would otherwise report thousands of
            // lines. The count below then falls short as well.
            break;
        }
        ++checked;
    }
    // 200 years of 365 days make 73000, plus 49 leap days: 1904 to 2096 by fours, with 2000 among
    // them and 1900 not a leap year. The count also proves that the loop ran over the full range.
    EXPECT_EQ(checked, 73049);  // every day of the two centuries
}

TEST(Weekday, DaysPastTheEndOfTheirMonthAndYearsOutsideTheFormula) {
    struct Row {
        int day, month, year;
        std::string_view name;
    };
    const Row rows[] = {
        {29, 2, 1995, "mercredi"},  // no 29th in 1995: the 1st of March
        {29, 1, 2000, "samedi"},
        {29, 2, 2000, "mardi"},
        {7, 3, 1995, "mardi"},
        {31, 4, 2013, "mercredi"},  // the 1st of May 2013
        {1, 1, 1800, ""},           // the formula counts from 1800
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.year) + "-" + std::to_string(r.month) + "-" + std::to_string(r.day));
        EXPECT_EQ(JOUR_DE_LA_SEMAINE(r.day, r.month, r.year), r.name);
    }
}

// Issue 102: the synopsis and its limits are one result. A disk that fills after the synopsis left a new
// SYNOPSIS.txt beside the LIMITES.txt of an earlier run, which the second phase then read.
TEST(SynopsisFullDisk, SynopsisAndLimitsChangeTogetherOrNot) {
    const fs::path disk = vd::testing::test_scratch_folder();
    // The first function prepares the files and the second runs the tool and reports what it
    // finds. An empty result means that the disk could not be mounted, which skips the test
    // instead of failing it.
    const std::optional<std::string> outcome = vd::testing::run_on_small_disk(
        disk, 4096,  // one page: the synopsis fits, not its limits
        [&] {
            vd::testing::write_bytes(disk / "C/SORVEN_TT/Le_Monde_1995_03_07.txt", "");
            vd::testing::write_bytes(disk / "C/STRUCTURE/LIMITES.txt", "Le_Figaro\t1990\t1991\r\n");
        },
        [&] {
            const FileSystem files{DriveTable()};
            const ListMembers list{"", (disk / "C").string(), {"Le_Monde_1995_03_07"}};
            // This text stays in the result if the call returns normally, so an unexpected success
            // fails the comparison too.
            std::string said = "no failure";
            try {
                write_press_synopsis(files, list);
            } catch (const Failure& failure) {
                said = failure.what_failed();
            }
            // The listing would show a leftover SYNOPSIS.txt, and the bytes would show a
            // LIMITES.txt that was replaced or cut short.
            return said + "\n" + vd::testing::paths_under(disk / "C/STRUCTURE") + "|" +
                   vd::testing::read_bytes(disk / "C/STRUCTURE/LIMITES.txt");
        });
    if (!outcome) GTEST_SKIP() << "no memory file system can be mounted here";
    // The literal is split after \xE9 because the c that follows is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ(*outcome, "\xE9" "criture impossible (disque plein)\nLIMITES.txt\n|Le_Figaro\t1990\t1991\r\n");
}

// The list of a folder's titles over a list made by hand, on a disk that fills before the copy of the
// earlier list is whole, or once it is and before the new list: the earlier list stays, with no copy
// and no empty folder beside it, and the failure says that nothing was written.
TEST(FolderTitlesFullDisk, TheEarlierListAndNoPartOfItsCopy) {
    // With no room the copy itself cannot be written; with one page the short copy fits and the
    // new list is what fails. Both must end in the same state.
    for (const std::size_t room : {std::size_t{0}, std::size_t{4096}}) {
        SCOPED_TRACE(room);
        const fs::path disk = vd::testing::test_scratch_folder();
        const std::optional<std::string> outcome = vd::testing::run_on_small_disk(
            disk, room,
            [&] {
                vd::testing::write_bytes(disk / "C/SUB/a.txt", "");
                vd::testing::write_bytes(disk / "C/REPERTOIRE.txt", "fait main\r\n");
            },
            [&] {
                const FileSystem files{DriveTable()};
                std::string said = "no failure";
                try {
                    list_folder_titles(files, (disk / "C").string(), {"SUB"}, "20240102_030405");
                } catch (const Failure& failure) {
                    said = failure.what_failed();
                }
                // Listing all of C, not just the one file, is what reveals a copy or an empty
                // folder left behind.
                return said + "\n" + vd::testing::paths_under(disk / "C") + "|" +
                       vd::testing::read_bytes(disk / "C/REPERTOIRE.txt");
            });
        if (!outcome) GTEST_SKIP() << "no memory file system can be mounted here";
        EXPECT_EQ(*outcome, "\xE9" "criture impossible (disque plein) ; rien n'a \xE9t\xE9 \xE9" "crit\n"
                            "REPERTOIRE.txt\nSUB\nSUB/a.txt\n|fait main\r\n");
    }
}

TEST(Calendar, TwentyThousandDaysFrom1961) {
    const fs::path folder = fs::path(VIRDALON_SCRATCH) / "calendar";
    // A calendar left by an earlier run must not be able to satisfy the checks.
    fs::remove_all(folder);
    fs::create_directories(folder / "utilitaires");
    DriveTable drives;
    drives.map('c', folder);
    const FileSystem files(drives);
    // The path differs from the folder on disk in letter case and uses a backslash, so the write
    // also relies on FileSystem resolving both.
    GENERER_CALENDRIER(files, "c:/UTILITAIRES\\calend.txt");

    const std::vector<std::string> lines = files.read_lines("c:/utilitaires/calend.txt");
    ASSERT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines.front(), "1961_01_01\tdim");
    // Indexes count days from the 1st of January 1961: 31 + 28 = 59 is the 1st of March. In the
    // next check, three years of 365 days plus 31 + 28 give 1154, the 29th of February 1964.
    EXPECT_EQ(lines[59], "1961_03_01\tmer");     // no 29th of February in 1961
    EXPECT_EQ(lines[1154], "1964_02_29\tsam");  // a leap year
    EXPECT_EQ(lines.back(), "2015_10_04\tdim");
    // The raw file is read here because lines already split cannot show whether the last one ends
    // with CR LF.
    EXPECT_TRUE(files.read_file("c:/utilitaires/calend.txt").ends_with("2015_10_04\tdim\r\n"));
}

TEST(PressNames, SourceAndYearOrTheFailureNamingTheName) {
    ListMembers list;
    list.chemin_fichier = "d:/P/liste.txt";
    // The year is the third part from the end, so a source may hold underscores itself; the last
    // name shows that an empty source is accepted.
    list.tab_liste = {"Le_Courrier_de_Valnor_2012_05_16", "Gazette_1990_06_01", "_1999_01_01"};
    const std::vector<PressName> names = read_press_names(list);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].source, "Le_Courrier_de_Valnor");
    EXPECT_EQ(names[0].year_text, "2012");
    EXPECT_EQ(names[0].year, 2012);
    EXPECT_EQ(names[1].source, "Gazette");
    EXPECT_EQ(names[1].year, 1990);
    EXPECT_EQ(names[2].source, "");

    struct Row {
        std::string_view name, message;
    };
    const Row refused[] = {
        {"Gazette_1994_05", "Erreur : nom de texte sans source, année, mois et jour : Gazette_1994_05 (fichier d:/P/liste.txt, ligne 2)"},
        {"Gazette_19x4_05_02", "Erreur : année non entière dans le nom : Gazette_19x4_05_02 (fichier d:/P/liste.txt, ligne 2)"},
        {"Gazette__05_02", "Erreur : année non entière dans le nom : Gazette__05_02 (fichier d:/P/liste.txt, ligne 2)"},
        {"Gazette_-1_05_02", "Erreur : année non entière dans le nom : Gazette_-1_05_02 (fichier d:/P/liste.txt, ligne 2)"},
    };
    for (const Row& r : refused) {
        SCOPED_TRACE(r.name);
        list.tab_liste = {"Gazette_1990_06_01", std::string(r.name)};
        try {
            read_press_names(list);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            // The message is converted before the comparison because the expected texts, accents
            // included, are written in UTF-8.
            EXPECT_EQ(to_utf8(f.message()), r.message);
        }
    }
}

// Eleven sources and a year past 2020 are taken; the tables keep their columns 1993 to 2013.
TEST(StructureTables, NoLimitOnSourcesOrYears) {
    const fs::path folder = fs::path(VIRDALON_SCRATCH) / "eleven_sources";
    fs::remove_all(folder);
    DriveTable drives;
    drives.map('d', folder);
    const FileSystem files(drives);
    files.create_folder("d:/SORVEN_TT/NB_PARTITIONS");
    files.create_folder("d:/SORVEN_TT/LEXINDEX");
    ListMembers list;
    list.chemin_fichier = "d:/liste.txt";
    list.dossier_liste = "d:";
    // Only the eleventh source gets the year 2025; the ten others share 2000, which has a column
    // in the tables.
    for (int s = 1; s <= 11; ++s) {
        const std::string name = "S" + std::to_string(s) + (s == 11 ? "_2025_01_01" : "_2000_01_01");
        list.tab_liste.push_back(name);
        files.write_file("d:/SORVEN_TT/NB_PARTITIONS/" + name + ".txt", "5\r\n3");  // two texts
        // The single entry between the two rule lines carries the 7 that each name adds to the
        // words: 11 names give 77, as two texts each give 22.
        files.write_file("d:/SORVEN_TT/LEXINDEX/" + name + ".txt", "<---------->\r\n<M f=a >\t7\t!\r\n<---------->\r\n");
    }
    const StructureTotals totals = write_structure_tables(files, list, "STAMP");
    EXPECT_EQ(totals.texts, 22);
    EXPECT_EQ(totals.words, 77);
    const std::vector<std::string> structure = files.read_lines("d:/STRUCTURE_STAMP/STRUCTURE.txt");
    ASSERT_EQ(structure.size(), 11u);
    EXPECT_EQ(structure[10], "S11_2025_01_01\t2025\tS11\t2\t7");
    const std::vector<std::string> texts = files.read_lines("d:/STRUCTURE_STAMP/STRUCTURE_VOC.txt");
    ASSERT_EQ(texts.size(), 12u);
    // After the source come 21 columns, 1993 to 2013, so 2000 is the eighth: seven zeros, then the
    // 2 texts. S11 has no column for 2025 and its row is all zeros, though its texts still count
    // in the totals and in STRUCTURE.txt.
    EXPECT_EQ(texts[10], "S10\t0\t0\t0\t0\t0\t0\t0\t2\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
    EXPECT_EQ(texts[11], "S11\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
}

TEST(Lines, EveryLineEndAndAFinalUnendedLine) {
    struct Row {
        std::string_view name, text;
        std::int64_t lines;
    };
    // CR LF together is one line end, while a lone CR or a lone LF is one each. Text after the
    // last line end counts as a line, but nothing after it adds none.
    const Row rows[] = {
        {"empty", "", 0},
        {"last without CR LF", "19\r\n0\r\n8", 3},
        {"last with CR LF", "19\r\n0\r\n", 2},
        {"empty lines count", "\r\n\r\n", 2},
        {"lone CR and LF", "a\rb\nc", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(count_lines(r.text), r.lines);
    }
}

TEST(FileTitles, BeforeTheLastDot) {
    EXPECT_EQ(file_title("a.txt"), "a");
    EXPECT_EQ(file_title("b.TXT"), "b");
    EXPECT_EQ(file_title("c.tar.gz"), "c.tar");
    EXPECT_EQ(file_title("sans_point"), "sans_point");
    // The only dot is the first character, so nothing stands before it and the title is empty.
    EXPECT_EQ(file_title(".cache"), "");
}

TEST(SampleNames, EveryStepthName) {
    const std::vector<std::string> ten = {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "n10"};
    // Counting starts at the step, not at the first name, and an incomplete last group gives
    // nothing: n10 is left out with a step of 3. A step larger than the list therefore gives an
    // empty sample.
    EXPECT_EQ(sample_names(ten, 3), (std::vector<std::string>{"n3", "n6", "n9"}));
    EXPECT_EQ(sample_names(ten, 1), ten);
    EXPECT_EQ(sample_names(ten, 10), std::vector<std::string>{"n10"});
    EXPECT_TRUE(sample_names(ten, 11).empty());
}

TEST(StringSet, CountsEachEntryPresentOnce) {
    struct Row {
        std::string_view name;
        std::vector<std::string> strings;
        std::string_view text;
        std::size_t present;
    };
    // Matches may overlap or end at the same place. In "ushers", "she" and "he" both end at the
    // fourth letter and "hers" starts inside "she", yet all three count.
    const Row rows[] = {
        {"none", {"chat", "chien"}, "un oiseau", 0},
        {"many occurrences count once", {"le"}, "le le le", 1},
        {"overlapping and nested", {"aba", "bab", "b", "abab"}, "ababa", 4},
        {"suffix of a longer entry", {"he", "she", "hers"}, "ushers", 3},
        {"letter case counts", {"Chat"}, "chat", 0},
        {"an entry listed twice is two", {"x", "x"}, "x", 2},
        {"the empty string is everywhere", {"", "z"}, "", 1},
        {"markup is text", {"<M f=chat "}, "<M f=chat l=chat_SM >", 1},
        {"bytes above 127", {"\xE9t\xE9"}, "l'\xE9t\xE9", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        StringSetSearch search(r.strings);
        EXPECT_EQ(search.count_present(r.text), r.present);
        EXPECT_EQ(search.count_present(r.text), r.present);  // a second search starts afresh
    }
}

TEST(StringSet, AgreesWithOneSearchPerString) {
    // The seed is fixed and the raw generator output is used with a remainder, not a standard
    // distribution whose results vary between libraries, so a failing case comes back identically
    // on each run.
    std::mt19937 random(45);
    // Texts also hold a letter that no string uses.
    const auto word = [&](int max_length, unsigned letters) {
        // The length runs from 1 to max_length, so this test never produces the empty string.
        std::string s(static_cast<std::size_t>(random() % static_cast<unsigned>(max_length) + 1), 'a');
        for (char& c : s) c = static_cast<char>('a' + random() % letters);
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> strings;
        // Short words over three letters often repeat, overlap or contain one another, which are
        // the hard cases for a search of the whole set at once.
        for (int i = 0; i < 12; ++i) strings.push_back(word(5, 3));
        // One search serves all five texts of the round, so any state kept from one text to the
        // next would show as a wrong count.
        StringSetSearch search(strings);
        for (int t = 0; t < 5; ++t) {
            const std::string text = word(40, 4);
            std::size_t expected = 0;
            // The sum goes over entries, not distinct strings, so a word drawn twice adds two when
            // it is present.
            for (const std::string& s : strings) expected += text.find(s) != std::string::npos ? 1 : 0;
            ASSERT_EQ(search.count_present(text), expected) << "text " << text;
        }
    }
}
