/*
 * Checks the loaders that fill in-memory tables from the word lists of a resource folder. The
 * shared fixture folder is first checked for its own coherence, then loaded and compared with its
 * files read line by line; cases it does not hold are written into a scratch folder of empty
 * lists. Tables are indexed by a length class and a letter class, and each entry pairs a word with
 * a marker naming the list it came from. Several lists go into one table, so the order of the
 * loads decides which marker a look-up returns.
 */
#include "toolkit/formats/resource_loaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "../resource_test_support.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/string_split.h"

using namespace vd;
using vd::test::fixture_kelmo_res;
namespace fs = std::filesystem;

namespace {

FileSystem plain_files() { return FileSystem(DriveTable{}); }

// Sums from class 0, although the bucket files start at class 1: a word such as "über" lies in
// letter class 0, and the empty abbreviation in bucket (0, 0).
std::size_t total_count(const KnownForms& table) {
    std::size_t n = 0;
    for (std::int32_t length = 0; length < nb_length_classes; ++length)
        for (std::int32_t letter = 0; letter < nb_letter_classes; ++letter) n += table.count({length, letter});
    return n;
}

// The marker of the first entry of `word` in its own bucket, or "(absent)".
std::string marker_of(const KnownForms& table, std::string_view word) {
    // The search stays within the bucket computed from the word, so an entry stored in another
    // bucket is reported as absent.
    const BucketKey key = CLE_ALPHA_LONGUEUR(word);
    const std::size_t at = table.find(key, word);
    return at == KnownForms::npos ? "(absent)" : table.value(key, at);
}

std::vector<std::string> fixture_lines(std::string_view relative) {
    return test::crlf_lines(fs::path(fixture_kelmo_res) / relative);
}

// The folder must end with "/", since the file name is simply appended: "dico/sorven/" with (7, 3)
// gives "dico/sorven/7c.txt".
std::string bucket_file(std::string_view folder, std::int32_t length, std::int32_t letter) {
    return std::string(folder) + FICHIER_SEAU(length, letter);
}

// A resource folder of empty lists (all 300 bucket files of each bucket folder, the 165 foreign-word
// files, the four lists), for cases the fixture does not hold.
fs::path empty_resource_folder() {
    const fs::path root = test::fresh_scratch("resources");
    for (const char* folder : {"dico/sorven", "rescor/rescor", "dico/sorven_accents"})
        for (std::int32_t length = 1; length <= 15; ++length)
            for (std::int32_t letter = 1; letter <= 20; ++letter)
                test::write_bytes(root / folder / FICHIER_SEAU(length, letter), "");
    // Foreign-word files are named by length class and a two-digit language number, from 1_01.txt
    // to 15_11.txt, hence the "0" added below 10.
    for (std::int32_t length = 1; length <= 15; ++length)
        for (int language = 1; language <= 11; ++language)
            test::write_bytes(root / "utilitaires/ETRANGERS" /
                                  (std::to_string(length) + (language < 10 ? "_0" : "_") + std::to_string(language) + ".txt"),
                              "");
    for (const char* list : {"COMPOSANTS.txt", "ABREVIATIONS.txt", "romains.txt", "PREFIXES.txt"})
        test::write_bytes(root / "utilitaires" / list, "");
    return root;
}

}  // namespace

// The fixture is shared by later tests; this keeps it coherent as it grows: all files present, CR LF
// lines, every line in the bucket of its own key, every dictionary line decodable and alone for its form.
TEST(FixtureResourceFolder, ListsAreCompleteAndEveryLineLiesInItsOwnBucket) {
    struct Folder {
        std::string_view path;
        char separator;  // the key is the text before it ('\0': the whole line)
        bool lower_case_keys;
    };
    const Folder folders[] = {{"dico/sorven/", ',', false},
                              {"dico/sorven_accents/", '\t', false},
                              {"rescor/rescor/", '\t', true},
                              {"incor/incor/", '\0', false}};
    StringSplit analyses;
    for (const Folder& folder : folders) {
        // Declared outside the two bucket loops, so a form repeated in another bucket of the same
        // folder is found too.
        std::vector<std::string> forms_seen;
        for (std::int32_t length = 1; length <= 15; ++length) {
            for (std::int32_t letter = 1; letter <= 20; ++letter) {
                const std::string file = bucket_file(folder.path, length, letter);
                SCOPED_TRACE(file);
                ASSERT_TRUE(fs::is_regular_file(fs::path(fixture_kelmo_res) / file));
                for (const std::string& line : fixture_lines(file)) {
                    if (line.empty()) continue;
                    // With the '\0' separator the cut falls at the end of the line and the whole
                    // line is the key. Otherwise a line lacking its separator gives npos, which
                    // the next check refuses.
                    const std::size_t cut = folder.separator ? line.find(folder.separator) : line.size();
                    ASSERT_NE(cut, std::string::npos) << line;
                    const std::string key = line.substr(0, cut);
                    // Look-ups compute the bucket from the word, so a line filed under another
                    // length or letter would be loaded but not found there.
                    EXPECT_EQ(CLE_ALPHA_LONGUEUR(key), (BucketKey{length, letter})) << line;
                    if (folder.lower_case_keys) {
                        // MINUSCULISER changes its argument in place, so it works on a copy and
                        // the key remains for the comparison.
                        std::string lower = key;
                        MINUSCULISER(lower);
                        EXPECT_EQ(lower, key);
                    }
                    // Only the dictionary folder uses the comma; the checks below on analyses and
                    // repeated forms do not apply to the other lists.
                    if (folder.separator != ',') continue;
                    const auto parsed = parse_dictionary_line(line);
                    ASSERT_TRUE(parsed);
                    for (const std::string& seen : forms_seen) EXPECT_NE(seen, parsed->forme) << "two lines";
                    forms_seen.emplace_back(parsed->forme);
                    // One line can carry several analyses separated by "/", and each must decode
                    // against the form with a category that is not empty.
                    DECOUPER_CHAINE(parsed->analyses, "/", analyses);
                    for (std::string_view analysis : analyses) {
                        const auto decoded = decode_analysis(parsed->forme, analysis);
                        ASSERT_TRUE(decoded) << line;
                        EXPECT_FALSE(decoded->categorie.empty()) << line;
                    }
                }
            }
        }
    }
    for (std::int32_t length = 1; length <= 15; ++length) {
        for (int language = 1; language <= 11; ++language) {
            const std::string file = "utilitaires/ETRANGERS/" + std::to_string(length) + (language < 10 ? "_0" : "_") +
                                     std::to_string(language) + ".txt";
            SCOPED_TRACE(file);
            for (const std::string& line : fixture_lines(file)) {
                if (line.empty()) continue;
                // Only the length class is compared, because these files are divided by language
                // and not by first letter.
                EXPECT_EQ(CLE_ALPHA_LONGUEUR(line).classe_longueur, length) << line;
            }
        }
    }
    for (const char* list : {"COMPOSANTS.txt", "ABREVIATIONS.txt", "romains.txt", "PREFIXES.txt"})
        EXPECT_FALSE(fixture_lines(std::string("utilitaires/") + list).empty()) << list;
}

TEST(ResourceLoaders, DictionaryFillsEachBucketFromItsOwnFileInFileOrder) {
    const FileSystem files = plain_files();
    KnownForms known;
    CHARGER_DICO_FORMES_SIMPLES(files, fixture_kelmo_res, known);

    std::size_t lines_in_files = 0;
    for (std::int32_t length = 1; length <= 15; ++length) {
        for (std::int32_t letter = 1; letter <= 20; ++letter) {
            const BucketKey key{length, letter};
            const std::vector<std::string> lines = fixture_lines(bucket_file("dico/sorven/", length, letter));
            lines_in_files += lines.size();
            // Empty lines count here as well, since each one takes a slot. Equal sizes are also
            // what lets the loop below use the same index for the table and the file; the
            // assertion stops the test before an index could run past the end.
            ASSERT_EQ(known.count(key), lines.size()) << FICHIER_SEAU(key);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // For an empty line find gives npos and substr returns the empty string, so the
                // same expression covers both cases: "chevaux,2l.SM:p" gives "chevaux" and ""
                // gives "".
                EXPECT_EQ(known.key(key, i), lines[i].substr(0, lines[i].find(','))) << lines[i];
                EXPECT_EQ(known.value(key, i), lines[i].empty() ? "" : "DICO") << lines[i];
            }
        }
    }
    // The buckets with a file are already compared one by one; the equal totals add that nothing
    // went into a bucket of class 0, which has no file.
    EXPECT_EQ(total_count(known), lines_in_files);

    // chevaux,2l.SM:p lies in 7c.txt: length class 7, letter class 3.
    EXPECT_NE(known.find({7, 3}, "chevaux"), KnownForms::npos);
    EXPECT_EQ(marker_of(known, "chevaux"), "DICO");
    EXPECT_EQ(marker_of(known, "été"_w), "DICO");
    // The empty second line of 5c.txt holds its slot, with an empty form and an empty marker.
    ASSERT_GE(known.count({5, 3}), 3u);
    EXPECT_EQ(known.key({5, 3}, 0), "chats");
    EXPECT_EQ(known.key({5, 3}, 1), "");
    EXPECT_EQ(known.value({5, 3}, 1), "");
    EXPECT_EQ(known.key({5, 3}, 2), "chien");
}

TEST(ResourceLoaders, ReloadAppendsAgainAndAReloadAfterAResetLeavesNothingOfTheEarlierEntries) {
    const FileSystem files = plain_files();
    // Reference table, loaded once on the default path; the doubled and the reused tables are both
    // measured against it.
    KnownForms fresh;
    CHARGER_DICO_FORMES_SIMPLES(files, fixture_kelmo_res, fresh);

    // Loading twice appends every line twice; look-ups still find the first entry.
    KnownForms twice;
    CHARGER_DICO_FORMES_SIMPLES(files, fixture_kelmo_res, twice);
    CHARGER_DICO_FORMES_SIMPLES(files, fixture_kelmo_res, twice);
    EXPECT_EQ(total_count(twice), 2 * total_count(fresh));
    EXPECT_EQ(twice.count({5, 3}), 2 * fresh.count({5, 3}));
    // Entries are appended behind the existing ones, so the first match keeps its index after the
    // second load.
    EXPECT_EQ(twice.find({7, 3}, "chevaux"), fresh.find({7, 3}, "chevaux"));

    // A table used by other lists, emptied, then loaded again, equals a fresh load entry by entry:
    // the empty slot of 5c.txt does not show what an earlier list left at that place.
    KnownForms reused;
    // Three words are needed so that "crise" sits at index 1, exactly where 5c.txt has its empty
    // line. An append that reused the slot without clearing it would show that word again.
    for (std::string_view word : {"chose", "crise", "corde"}) reused.append({5, 3}, word, "ABR");
    CHARGER_RESCOR(files, fixture_kelmo_res, reused);
    // Loaders append to what is there, so without this reset the counts would include the three
    // words and the corrections.
    RAZ_TABLES_ALPHA(reused);
    // On several threads too: each bucket comes from its one file.
    CHARGER_DICO_FORMES_SIMPLES(files, fixture_kelmo_res, reused, 4);
    for (std::int32_t length = 1; length <= 15; ++length) {
        for (std::int32_t letter = 1; letter <= 20; ++letter) {
            const BucketKey key{length, letter};
            // The sizes must agree before the entries are compared, as the index runs up to the
            // size of the fresh bucket.
            ASSERT_EQ(reused.count(key), fresh.count(key));
            for (std::size_t i = 0; i < fresh.count(key); ++i) {
                EXPECT_EQ(reused.key(key, i), fresh.key(key, i));
                EXPECT_EQ(reused.value(key, i), fresh.value(key, i));
            }
        }
    }
    // Checks the leftover from both sides: the old word cannot be found, and the empty slot at
    // index 1 has no marker from the earlier list.
    EXPECT_EQ(reused.find({5, 3}, "crise"), KnownForms::npos);
    EXPECT_EQ(reused.value({5, 3}, 1), "");
}

TEST(ResourceLoaders, CorrectionAndAccentListsKeyTheTextBeforeTheirFirstTab) {
    const FileSystem files = plain_files();
    KnownForms known;
    CHARGER_RESCOR(files, fixture_kelmo_res, known);
    // Both lists go into one table, so the size after the first load is kept and subtracted later
    // to get the number of accent entries.
    const std::size_t corrections = total_count(known);
    CHARGER_DICO_ACCENTS(files, fixture_kelmo_res, known);
    const std::size_t accents = total_count(known) - corrections;

    std::size_t correction_lines = 0, accent_lines = 0;
    for (std::int32_t length = 1; length <= 15; ++length) {
        for (std::int32_t letter = 1; letter <= 20; ++letter) {
            // Empty lines are left out of the expected number, unlike for the dictionary: this
            // loader gives them no slot. The comparison adds 1 for a line with text and 0 for an
            // empty one.
            for (const std::string& line : fixture_lines(bucket_file("rescor/rescor/", length, letter)))
                correction_lines += !line.empty();
            for (const std::string& line : fixture_lines(bucket_file("dico/sorven_accents/", length, letter)))
                accent_lines += !line.empty();
        }
    }
    EXPECT_EQ(corrections, correction_lines);
    EXPECT_EQ(accents, accent_lines);
    EXPECT_EQ(marker_of(known, "language"), "COR");
    EXPECT_EQ(marker_of(known, "ecole"), "CORACC");
    // A form in both lists has two entries; the first loaded answers.
    const BucketKey fesait = CLE_ALPHA_LONGUEUR("fesait");
    EXPECT_EQ(marker_of(known, "fesait"), "COR");
    // The number of entries from the first match to the end of the bucket, both included. A value
    // of 2 means that the two "fesait" entries are the last ones, one directly after the other.
    EXPECT_EQ(known.count(fesait) - known.find(fesait, "fesait"), 2u);
    EXPECT_EQ(known.key(fesait, known.count(fesait) - 1), "fesait");
    EXPECT_EQ(known.value(fesait, known.count(fesait) - 1), "CORACC");

    AnnexForms pairs;
    CHARGER_PAIRES_RESCOR(files, fixture_kelmo_res, pairs);
    // The pair table keeps the right part of each line as the value, where the table of known
    // forms keeps just a marker. A right part may hold blanks, as in "en fait", and the number of
    // a loaded entry is 0.
    const struct {
        std::string_view wrong, right;
    } rows[] = {{"language", "langage"}, {"enfaite", "en fait"}, {"alafin", "à la fin"_w}, {"malgrès"_w, "malgré"_w}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wrong);
        const BucketKey key = CLE_ALPHA_LONGUEUR(row.wrong);
        const std::size_t at = pairs.find(key, row.wrong);
        ASSERT_NE(at, AnnexForms::npos);
        EXPECT_EQ(pairs.value(key, at), (AnnexEntry{std::string(row.right), 0}));
    }
}

TEST(ResourceLoaders, EmptyLinesOfCorrectionsAreSkippedAsFormsAndKeptAsEmptyPairs) {
    const fs::path root = empty_resource_folder();
    // 6o.txt: an empty line, a deletion (empty right part), a correction holding a TAB of its own.
    test::write_bytes(root / "rescor/rescor/6o.txt", "\r\noublie\t\r\northog\tortho\tgraphe\r\n");
    test::write_bytes(root / "dico/sorven_accents/5e.txt", std::string("ecole\t").append("école"_w).append("\r\n\r\n"));
    const FileSystem files = plain_files();

    KnownForms known;
    CHARGER_RESCOR(files, root.string(), known);
    CHARGER_DICO_ACCENTS(files, root.string(), known);
    // Two corrections and one accent form: the empty line in each of the two files adds nothing.
    EXPECT_EQ(total_count(known), 3u);
    ASSERT_EQ(known.count({6, 15}), 2u);
    EXPECT_EQ(known.key({6, 15}, 0), "oublie");
    EXPECT_EQ(known.key({6, 15}, 1), "orthog");
    EXPECT_EQ(known.count({5, 5}), 1u);

    AnnexForms pairs;
    // An entry with a text and a number other than zero, placed where the empty first line of
    // 6o.txt will go. After the reset and the load, slot 0 must hold a default entry with no trace
    // of "reste" or 7.
    pairs.append({6, 15}, "ancien", AnnexEntry{"reste", 7});
    RAZ_TABLES_ALPHA(pairs);
    CHARGER_PAIRES_RESCOR(files, root.string(), pairs);
    // Three lines give three pairs, the empty one included, while the same file gave two known
    // forms.
    ASSERT_EQ(pairs.count({6, 15}), 3u);
    EXPECT_EQ(pairs.key({6, 15}, 0), "");
    EXPECT_EQ(pairs.value({6, 15}, 0), AnnexEntry{});
    EXPECT_EQ(pairs.key({6, 15}, 1), "oublie");
    // A deletion has the same default value as an empty line; only the key tells them apart,
    // "oublie" here and "" in slot 0.
    EXPECT_EQ(pairs.value({6, 15}, 1), AnnexEntry{});
    EXPECT_EQ(pairs.key({6, 15}, 2), "orthog");
    // The line is cut at its first TAB only, so "orthog\tortho\tgraphe" keeps the second one
    // inside the replacement.
    EXPECT_EQ(pairs.value({6, 15}, 2).remplacements_annexes, "ortho\tgraphe");
}

TEST(ResourceLoaders, ADamagedOrMissingFileStopsTheLoadBeforeTheTableChanges) {
    const FileSystem files = plain_files();
    struct Row {
        const char* name;
        const char* file;      // written into a folder of empty lists, or removed when `bytes` is null
        const char* bytes;
        void (*load)(const FileReader&, std::string_view, KnownForms&);
        const char* what_failed;
        long line;
    };
    // A wrapper without captures converts to the function pointer of the row. The dictionary
    // loader cannot be used directly, because it takes a thread count as an additional parameter.
    const auto dictionary = [](const FileReader& f, std::string_view r, KnownForms& k) {
        CHARGER_DICO_FORMES_SIMPLES(f, r, k);
    };
    // On several threads, the first fault in file order is still the one said.
    const auto dictionary_on_threads = [](const FileReader& f, std::string_view r, KnownForms& k) {
        CHARGER_DICO_FORMES_SIMPLES(f, r, k, 8);
    };
    const Row rows[] = {
        {"dictionary line without comma", "dico/sorven/4c.txt", "chat,.SM:s\r\n\r\nchou SM\r\n", dictionary,
         "ligne de dictionnaire sans virgule", 3},
        {"dictionary line without comma, threads", "dico/sorven/4c.txt", "chat,.SM:s\r\n\r\nchou SM\r\n",
         dictionary_on_threads, "ligne de dictionnaire sans virgule", 3},
        {"correction line without tab", "rescor/rescor/15t.txt", "transformationnel transformationnel\r\n",
         CHARGER_RESCOR, "ligne sans tabulation", 1},
        {"accent line without tab", "dico/sorven_accents/1a.txt", "a\r\n", CHARGER_DICO_ACCENTS,
         "ligne sans tabulation", 1},
        {"missing dictionary bucket", "dico/sorven/15t.txt", nullptr, dictionary, "fichier absent", 0},
        {"missing dictionary bucket, threads", "dico/sorven/15t.txt", nullptr, dictionary_on_threads,
         "fichier absent", 0},
        {"missing foreign-word file", "utilitaires/ETRANGERS/15_11.txt", nullptr, CHARGER_ETRANGERS,
         "fichier absent", 0},
        {"missing list", "utilitaires/romains.txt", nullptr, CHARGER_ROMAINS, "fichier absent", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rebuilt for every row, so that the damage done for one row cannot cause the failure seen
        // in the next.
        const fs::path root = empty_resource_folder();
        // A line the load would add before reaching the damaged or missing file.
        test::write_bytes(root / "dico/sorven/1a.txt", "a,.BX\r\n");
        test::write_bytes(root / "rescor/rescor/2a.txt", "ai\tai\r\n");
        test::write_bytes(root / "dico/sorven_accents/2a.txt", "au\tau\r\n");
        test::write_bytes(root / "utilitaires/ETRANGERS/1_01.txt", "a\r\n");
        if (row.bytes) test::write_bytes(root / row.file, row.bytes);
        else fs::remove(root / row.file);

        KnownForms known;
        // One entry present before the load. The final total of 1 shows that a failed load neither
        // added lines from the files it could read nor emptied the table.
        known.append({3, 3}, "cas", "DICO");
        try {
            row.load(files, root.string(), known);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.what_failed(), row.what_failed);
            // The failure names the full path, made of the folder passed to the loader, a "/" and
            // the relative name.
            EXPECT_EQ(failure.file(), root.string() + "/" + row.file);
            EXPECT_EQ(failure.line(), row.line);
        }
        EXPECT_EQ(total_count(known), 1u);
    }
}

TEST(ResourceLoaders, ForeignWordsTakeTheLengthClassOfTheirFileAndKeepRepeats) {
    const FileSystem files = plain_files();
    KnownForms known;
    CHARGER_DICO_FORMES_SIMPLES(files, fixture_kelmo_res, known);
    // Size with the dictionary alone, to be subtracted so that only the foreign entries are
    // compared with their files.
    const std::size_t dictionary = total_count(known);
    CHARGER_ETRANGERS(files, fixture_kelmo_res, known);

    std::size_t foreign_lines = 0;
    for (int length = 1; length <= 15; ++length)
        for (int language = 1; language <= 11; ++language)
            foreign_lines += fixture_lines("utilitaires/ETRANGERS/" + std::to_string(length) +
                                           (language < 10 ? "_0" : "_") + std::to_string(language) + ".txt")
                                 .size();
    // Every line is counted, empty or repeated, so equality means that this loader neither skips a
    // line nor drops a word already in the table.
    EXPECT_EQ(total_count(known) - dictionary, foreign_lines);

    EXPECT_EQ(marker_of(known, "zeitgeist"), "ETR");
    EXPECT_EQ(marker_of(known, "mañana"_w), "ETR");
    // über: letter class 0, held in memory in length class 4.
    EXPECT_EQ(known.value({4, 0}, known.find({4, 0}, "über"_w)), "ETR");
    // The empty line of 5_03.txt: an empty form in letter class 0 of length class 5.
    const std::size_t empty = known.find({5, 0}, "");
    ASSERT_NE(empty, KnownForms::npos);
    EXPECT_EQ(known.value({5, 0}, empty), "ETR");
    // "et" and "football" are French words too: appended again after the dictionary's entry, which
    // look-ups keep finding.
    for (std::string_view word : {"et", "football"}) {
        SCOPED_TRACE(word);
        const BucketKey key = CLE_ALPHA_LONGUEUR(word);
        EXPECT_EQ(marker_of(known, word), "DICO");
        // The foreign entry is the last of its bucket, so it is read by position: a look-up by
        // word stops at the dictionary's entry, which comes first.
        EXPECT_EQ(known.key(key, known.count(key) - 1), word);
        EXPECT_EQ(known.value(key, known.count(key) - 1), "ETR");
    }
}

TEST(ResourceLoaders, CompoundWordsAbbreviationsAndNumeralsAreAddedOnlyWhenTheirBucketLacksThem) {
    const FileSystem files = plain_files();
    KnownForms known;
    CHARGER_DICO_FORMES_SIMPLES(files, fixture_kelmo_res, known);
    CHARGER_ETRANGERS(files, fixture_kelmo_res, known);
    const std::size_t before_lists = total_count(known);
    // These three loads must follow the dictionary and the foreign words. A word already in its
    // bucket is not added, so "bel" stays DICO and "facto" stays ETR; loaded first, the lists
    // would put their own markers in front.
    CHARGER_COMPOSANTS(files, fixture_kelmo_res, known);
    CHARGER_ABREVIATIONS(files, fixture_kelmo_res, known);
    CHARGER_ROMAINS(files, fixture_kelmo_res, known);
    const std::size_t after_lists = total_count(known);

    const struct {
        std::string_view word, marker;
    } rows[] = {
        {"priori", "COMP"}, {"emblée"_w, "COMP"}, {"cætera"_w, "COMP"},
        {"bel", "DICO"},    // a dictionary form: not added again
        {"facto", "ETR"},   // a foreign word loaded before
        {"ex", "ABR"},      {"p", "ABR"},        {"tél"_w, "ABR"},
        {"etc", "DICO"},    {"cf", "DICO"},      // in the dictionary with the category ABR
        {"xiv", "ROM"},     {"i", "ROM"},        {"mcmlxxxix", "ROM"},
        {"XIV", "(absent)"},                     // numerals are lower-cased first
    };
    // Look-ups are sensitive to case: "XIV" is absent although "xiv" is there, because the numeral
    // is stored in lower case.
    for (const auto& row : rows) EXPECT_EQ(marker_of(known, row.word), row.marker) << row.word;

    // "s" (one character) and the empty line of COMPOSANTS.txt are skipped; the empty line of the
    // abbreviations gives the empty word once, in bucket (0, 0).
    EXPECT_EQ(marker_of(known, "s"), "(absent)");
    ASSERT_EQ(known.count({0, 0}), 1u);
    EXPECT_EQ(known.key({0, 0}, 0), "");
    EXPECT_EQ(known.value({0, 0}, 0), "ABR");
    // xiv and XIV give one entry; the abbreviation "etc", twice in its list, none.
    const BucketKey xiv = CLE_ALPHA_LONGUEUR("xiv");
    // The keys are counted one by one, since a look-up returns the first match and could not
    // reveal a second entry.
    std::size_t xivs = 0;
    for (const std::string& word : known.keys(xiv)) xivs += word == "xiv";
    EXPECT_EQ(xivs, 1u);

    // A second load of the three lists adds nothing.
    CHARGER_COMPOSANTS(files, fixture_kelmo_res, known);
    CHARGER_ABREVIATIONS(files, fixture_kelmo_res, known);
    CHARGER_ROMAINS(files, fixture_kelmo_res, known);
    // Every word of the three lists is in its bucket by now, including the empty abbreviation, so
    // the check for presence stops them all.
    EXPECT_EQ(total_count(known), after_lists);
    EXPECT_GT(after_lists, before_lists);
}

TEST(ResourceLoaders, PrefixesAndTheAbbreviationTableKeepEveryNonEmptyLineWithRepeats) {
    const FileSystem files = plain_files();
    std::vector<std::string> expected;
    for (const std::string& line : fixture_lines("utilitaires/PREFIXES.txt"))
        if (!line.empty()) expected.push_back(line);

    std::vector<std::string> prefixes;
    CHARGER_PREFIXES(files, fixture_kelmo_res, prefixes);
    EXPECT_EQ(prefixes, expected);
    CHARGER_PREFIXES(files, fixture_kelmo_res, prefixes);
    // The vector is not cleared by the loader: a second call adds the whole list again, and the
    // next check compares that second half with the expected lines in the same order.
    ASSERT_EQ(prefixes.size(), 2 * expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), prefixes.begin() + static_cast<long>(expected.size())));
    EXPECT_NE(std::find(prefixes.begin(), prefixes.end(), "néo"_w), prefixes.end());

    AbbreviationTable abbreviations;
    CHARGER_TABLE_ABREVIATIONS(files, fixture_kelmo_res, abbreviations);
    const BucketKey etc = CLE_ALPHA_LONGUEUR("etc");
    // Counted over all keys of the bucket because a look-up would stop at the first "etc". This
    // table keeps repeats, unlike the table of known forms, where an abbreviation already present
    // is not added.
    std::size_t etcs = 0;
    for (const std::string& word : abbreviations.keys(etc)) etcs += word == "etc";
    EXPECT_EQ(etcs, 2u);  // listed twice, kept twice
    EXPECT_NE(abbreviations.find(CLE_ALPHA_LONGUEUR("éd"_w), "éd"_w), AbbreviationTable::npos);
    EXPECT_EQ(abbreviations.count({0, 0}), 0u);  // the empty line is skipped
}

TEST(ResourceLoaders, ResourcePrefixAddsTheFolderToTheDriveLetter) {
    EXPECT_EQ(resource_prefix("c"), "c:/KELMORAN/kelmo_res");
    // Through a drive table, the prefix reaches the same lists as the folder's own path.
    const fs::path drive = test::fresh_scratch("resources");
    // Reproduces below a scratch folder the path that the prefix adds after the drive letter. With
    // q mapped to that folder, "q:/KELMORAN/kelmo_res" leads through the link to the fixture.
    fs::create_directories(drive / "KELMORAN");
    fs::create_directory_symlink(fixture_kelmo_res, drive / "KELMORAN" / "kelmo_res");
    DriveTable drives;
    // The drive is mapped before the FileSystem is built from the table, so the mapping is in
    // place when the loader opens its file.
    drives.map('q', drive);
    const FileSystem files(drives);
    std::vector<std::string> by_drive, by_path;
    CHARGER_PREFIXES(files, resource_prefix("q"), by_drive);
    CHARGER_PREFIXES(files, fixture_kelmo_res, by_path);
    // Without this check, two empty lists would compare equal and the test would pass with nothing
    // loaded.
    EXPECT_FALSE(by_drive.empty());
    EXPECT_EQ(by_drive, by_path);
}
