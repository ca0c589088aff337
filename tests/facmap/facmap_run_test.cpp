/*
 * Drives run_facmap on matrices written to a scratch folder and judges it by its exit code, its
 * message and the files left behind. The tests share no state: each takes its own folder from
 * fresh_folder, writes a matrix, builds the argument list with standard_arguments and runs. Two
 * tests cover the numbers and layout of the nine result files. The others cover refused input, a
 * refused command line, leftovers of an earlier run and a path that cannot be written, where the
 * list of folder entries matters as much as the message. Bytes are compared as they stand on disk,
 * so CR LF, Windows-1252 accents and trailing zeros all count.
 */
#include "facmap/facmap_run.h"

#include "platform/text.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace facmap_test;
using namespace vd::literals;
using vd::facmap::run_facmap;

namespace {

// Cuts at CR LF and drops the pair. A final CR LF adds no empty line, and empty input gives no
// line at all. An unfinished last line is marked so that comparisons fail on it: "a\r\nb" gives
// "a" and "b<no CR LF>".
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            // Leaving here is required: npos + 2 wraps round to 1, and the loop would start again
            // near the beginning of the text.
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// prefix followed by n (appended: g++ 12 warns wrongly about "literal" + std::to_string(n)).
std::string numbered(std::string prefix, std::size_t n) {
    prefix.append(std::to_string(n));
    return prefix;
}

// Keeps empty fields, so n TABs always give n + 1 fields and an empty line gives one empty field.
// The field counts checked below therefore reveal a stray or a trailing TAB.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // On the last field tab is npos, and the huge length that results is cut by substr to what
        // remains of the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

// Checks all nine files byte for byte on a table small enough to work out by hand.
TEST(FacmapRun, WritesTheNineFilesOfASmallTable) {
    const auto folder = fresh_folder();
    const auto results = folder / "R";
    // The folder must exist before the run: a result path in an absent folder ends in
    // exit_writing, as the last test shows.
    std::filesystem::create_directories(results);
    // Corner cell, a blank inside a label, Windows-1252 bytes, a repeated row label, and a third
    // row whose profile is the centroid's.
    write_bytes(folder / "m.txt", "coin\tA\tB b\r\nmot\t3\t1\r\n" + std::string("été"_w) +
                                      "\t1\t3\r\nmot\t2\t2\r\n");
    const auto outcome = run_facmap(standard_arguments(results, folder / "m.txt"));
    ASSERT_EQ(outcome.exit_code, 0) << outcome.message;

    const std::string rows_header = "ligne\tF1\r\n";
    const std::string columns_header = "colonne\tF1\r\n";
    const std::string ete = std::string("été"_w);
    // The counts 3 1, 1 3, 2 2 total 12, so each row weighs 1/3 and each column 1/2. Row 1 has the
    // profile 3/4, 1/4: its squared distance is 2 * (1/4)² / (1/2) = 0.25 and its coordinate 0.5.
    // The inertia is 1/3 * 0.25 * 2 = 1/6, the one eigenvalue, of which row 1 contributes half.
    // Column A lies at sqrt(1/6) = 0.408. Values carry 15 significant digits, hence fewer decimals
    // for 100 than for 0.5, and zero has 14 decimals. Labels in the item files end with a blank
    // before the TAB.
    const std::map<std::string, std::string> expected = {
        {"eigen.txt", "facteur\tvaleur_propre\tpourcentage\tpourcentage_cumule\r\n"
                      "F1\t0.166666666666667\t100.000000000000\t100.000000000000\r\n"},
        {"corli.txt", rows_header + "mot \t0.500000000000000\r\n" + ete +
                          " \t-0.500000000000000\r\nmot \t0.00000000000000\r\n"},
        {"conli.txt", rows_header + "mot \t0.500000000000000\r\n" + ete +
                          " \t0.500000000000000\r\nmot \t0.00000000000000\r\n"},
        {"cosli.txt", rows_header + "mot \t1.00000000000000\r\n" + ete +
                          " \t1.00000000000000\r\nmot \t0.00000000000000\r\n"},
        {"disli.txt", rows_header + "mot \t0.250000000000000\r\n" + ete +
                          " \t0.250000000000000\r\nmot \t0.00000000000000\r\n"},
        {"corco.txt", columns_header + "A \t0.408248290463863\r\nB b \t-0.408248290463863\r\n"},
        {"conco.txt", columns_header + "A \t0.500000000000000\r\nB b \t0.500000000000000\r\n"},
        {"cosco.txt", columns_header + "A \t1.00000000000000\r\nB b \t1.00000000000000\r\n"},
        {"disco.txt", columns_header + "A \t0.166666666666667\r\nB b \t0.166666666666667\r\n"},
    };
    for (const auto& [name, bytes] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_bytes(results / name), bytes);
    }
    // Nothing else: no temporary file, no error file.
    EXPECT_EQ(entries(results).size(), 9U);
}

// Seven rows and four columns give min(7, 4) - 1 = 3 factors. Rows r2, r4 and r7 are identical on
// purpose, and the matrix lies in the same folder as the results.
TEST(FacmapRun, ItemFilesHoldOneValuePerFactorAndRepeatedRowsGiveEqualLines) {
    const auto folder = fresh_folder();
    write_bytes(folder / "m.txt",
                "\tc1\tc2\tc3\tc4\r\n"
                "r1\t12\t0\t3\t7\r\nr2\t1\t9\t4\t2\r\nr3\t5\t5\t0\t11\r\n"
                "r4\t1\t9\t4\t2\r\nr5\t30\t2\t8\t1\r\nr6\t0\t4\t6\t6\r\nr7\t1\t9\t4\t2\r\n");
    ASSERT_EQ(run_facmap(standard_arguments(folder, folder / "m.txt")).exit_code, 0);

    const auto eigen = lines_of(read_bytes(folder / "eigen.txt"));
    ASSERT_EQ(eigen.size(), 4U);  // header and K = 3 factors
    // Above any eigenvalue of such an analysis, so the first factor passes; from then on each
    // value may equal the one before but not exceed it.
    double previous = 1e300;
    for (std::size_t k = 1; k < eigen.size(); ++k) {
        const auto f = fields_of(eigen[k]);
        ASSERT_EQ(f.size(), 4U);
        EXPECT_EQ(f[0], numbered("F", k));
        // The point is looked for in the text because std::stod would stop at a decimal comma and
        // return the whole part without complaint.
        EXPECT_NE(f[1].find('.'), std::string::npos);
        EXPECT_LE(std::stod(f[1]), previous);
        previous = std::stod(f[1]);
    }
    // The cumulated percentage must end on 100 to the last digit written, with no trace of
    // rounding from the sum.
    EXPECT_EQ(fields_of(eigen.back())[3], "100.000000000000");

    for (const char* name : {"corli.txt", "conli.txt", "cosli.txt", "disli.txt"}) {
        SCOPED_TRACE(name);
        const auto lines = lines_of(read_bytes(folder / name));
        ASSERT_EQ(lines.size(), 8U);
        EXPECT_EQ(lines[0], "ligne\tF1\tF2\tF3");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto f = fields_of(lines[i]);
            ASSERT_EQ(f.size(), 4U);
            EXPECT_EQ(f[0], numbered("r", i).append(" "));
        }
        // r2, r4 and r7 have the same counts: the same values, digit for digit.
        EXPECT_EQ(lines[2].substr(3), lines[4].substr(3));
        // substr(3) drops the label and its blank, "r2 " or "r7 ", and leaves the TABs and the
        // values to compare.
        EXPECT_EQ(lines[2].substr(3), lines[7].substr(3));
        // A distance to the centre belongs to the row and not to a factor, so this file repeats it
        // under F1, F2 and F3 and keeps the same shape as the other three.
        if (std::string(name) == "disli.txt") {
            const auto f = fields_of(lines[1]);
            EXPECT_EQ(f[1], f[2]);
            EXPECT_EQ(f[1], f[3]);
        }
    }
    // Column files have one line for each column of the matrix, here four after the header,
    // whatever the number of factors.
    const auto columns = lines_of(read_bytes(folder / "corco.txt"));
    ASSERT_EQ(columns.size(), 5U);
    EXPECT_EQ(fields_of(columns[4])[0], "c4 ");
}

namespace {

// A valid matrix of `rows` rows and 3 columns, with some rows replaced.
std::string long_matrix(std::size_t rows, const std::map<std::size_t, std::string>& replaced) {
    // Keys of `replaced` are row numbers counted from 1 after the header, and the replacement text
    // comes without its CR LF.
    std::string m = "\tA\tB\tC\r\n";
    for (std::size_t i = 1; i <= rows; ++i) {
        const auto it = replaced.find(i);
        // The middle cell runs through 0 to 6, so row 8 is "r8 1 1 2" and row 7 "r7 1 0 2". The
        // constant 1 and 2 keep every generated row above zero, which leaves the replaced rows as
        // the sole faults.
        m += it != replaced.end() ? it->second : numbered("r", i) + numbered("\t1\t", i % 7) + "\t2";
        m += "\r\n";
    }
    return m;
}

}  // namespace

// Each row of the table gives one matrix and the exact message expected. Several matrices hold two
// faults, to pin down which one is reported.
TEST(FacmapRun, RefusesAMalformedMatrixWithItsReason) {
    struct Row { const char* name; std::string matrix; std::string message; };
    // Accented texts go through _w because messages are in Windows-1252; the plain literals below
    // are pure ASCII and need no conversion.
    const std::string check = std::string("Vérifiez-la."_w);
    // Positions in the messages count from 1 and leave out the header line and the label cell:
    // "abc" in "y\tabc\t2" is row 2, column 1. A blank line is not skipped, it is a row of 0
    // cells. 2147483648 is one more than a signed 32-bit integer holds. In the first long table
    // the short row 700 wins over the bad cell of row 10, so cell counts come before cell
    // contents; in the second, row 600 wins over row 900.
    const Row rows[] = {
        {"empty file", "", "La matrice est vide."},
        {"too few cells", "\tA\tB\r\nx\t1\r\ny\t1\t2\r\n",
         "La ligne 1 de votre matrice compte 1 cellules au lieu de 2. " + check},
        {"too many cells", "\tA\tB\r\nx\t1\t2\r\ny\t1\t2\t3\r\nz\t1\t1\r\n",
         "La ligne 2 de votre matrice compte 3 cellules au lieu de 2. " + check},
        {"line without a TAB", "\tA\tB\r\nx\t1\t2\r\n\r\ny\t1\t2\r\n",
         "La ligne 2 de votre matrice compte 0 cellules au lieu de 2. " + check},
        {"one column", "\tA\r\nx\t1\r\ny\t2\r\nz\t3\r\n",
         "Votre matrice doit compter au moins 2 lignes et 2 colonnes ; elle compte 3 ligne(s) et 1 colonne(s)."},
        {"one row", "\tA\tB\r\nx\t1\t2\r\n",
         "Votre matrice doit compter au moins 2 lignes et 2 colonnes ; elle compte 1 ligne(s) et 2 colonne(s)."},
        {"header only", "\tA\tB\r\n",
         "Votre matrice doit compter au moins 2 lignes et 2 colonnes ; elle compte 0 ligne(s) et 2 colonne(s)."},
        {"more columns than rows", "\tA\tB\tC\r\nx\t1\t2\t3\r\ny\t4\t5\t6\r\n",
         std::string("Votre matrice compte plus de colonnes (3) que de lignes (2) : elle doit être transposée."_w)},
        {"non-numeric cell, before a zero row", "\tA\tB\r\nx\t1\t2\r\ny\tabc\t2\r\nz\t0\t0\r\n",
         std::string("Votre matrice comporte des données non numériques, notamment à la ligne 2 dans la colonne 1. "_w) + check},
        {"negative count", "\tA\tB\r\nx\t1\t2\r\ny\t1\t2\r\nz\t1\t-2\r\n",
         std::string("Votre matrice comporte des données non numériques, notamment à la ligne 3 dans la colonne 2. "_w) + check},
        {"count beyond 32 bits", "\tA\tB\r\nx\t1\t2147483648\r\ny\t1\t2\r\n",
         std::string("Votre matrice comporte une valeur trop grande, notamment à la ligne 1 dans la colonne 2. "_w) + check},
        {"zero row, before a zero column", "\tA\tB\tC\r\nx\t1\t0\t2\r\ny\t0\t0\t0\r\nz\t1\t0\t2\r\n",
         std::string("Votre matrice comporte (au moins) une ligne totalisant zéro : ligne 2. "_w) + check},
        {"zero column", "\tA\tB\r\nx\t1\t0\r\ny\t3\t0\r\n",
         std::string("Votre matrice comporte (au moins) une colonne totalisant zéro : colonne 2. "_w) + check},
        // Long tables are read in several parts; the first fault of the whole file still wins.
        {"long: short row after bad cells", long_matrix(1000, {{10, "a\t1\tx\t1"}, {700, "b\t1\t1"}, {900, "c\t1"}}),
         "La ligne 700 de votre matrice compte 2 cellules au lieu de 3. " + check},
        {"long: bad cells in two parts", long_matrix(1000, {{900, "a\t1\t1\t-5"}, {600, "b\t1\t1\t1,5x"}}),
         std::string("Votre matrice comporte des données non numériques, notamment à la ligne 600 dans la colonne 3. "_w) + check},
    };
    const auto folder = fresh_folder();
    for (std::size_t n = 0; n < std::size(rows); ++n) {
        const Row& r = rows[n];
        SCOPED_TRACE(r.name);
        // One folder per case, with the matrix outside the results folder, so the listing below
        // shows what this run alone left there.
        const auto case_folder = folder / std::to_string(n);
        const auto results = case_folder / "R";
        std::filesystem::create_directories(results);
        write_bytes(case_folder / "m.txt", r.matrix);
        const auto outcome = run_facmap(standard_arguments(results, case_folder / "m.txt"));
        EXPECT_EQ(outcome.exit_code, vd::facmap::exit_matrix);
        EXPECT_EQ(outcome.message, r.message);
        // A refused matrix leaves the error file and no result, not even an empty one.
        EXPECT_EQ(entries(results), std::vector<std::string>{"facmap_erreur.txt"});
        EXPECT_EQ(read_bytes(results / "facmap_erreur.txt"), r.message + "\r\n");
    }
}

TEST(FacmapRun, MissingMatrixIsReportedOnOneLine) {
    const auto folder = fresh_folder();
    // No such file is created. The line feed in its name must come out as a blank, or the message
    // would take two lines in the error file.
    const auto outcome = run_facmap(standard_arguments(folder, folder / "ab\nsent.txt"));
    EXPECT_EQ(outcome.exit_code, vd::facmap::exit_matrix);
    const std::string message = "Impossible de lire la matrice " + folder.string() + "/ab sent.txt.";
    EXPECT_EQ(outcome.message, message);
    EXPECT_EQ(read_bytes(folder / "facmap_erreur.txt"), message + "\r\n");
    EXPECT_EQ(entries(folder), std::vector<std::string>{"facmap_erreur.txt"});
}

TEST(FacmapRun, RefusesAWrongCommandLine) {
    const auto folder = fresh_folder();
    write_bytes(folder / "m.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t1\r\n");
    // The order matters for the indices used below: the nine result options come first,
    // --eigenvalues= at 0, --rcoor= at 1, --rcos2= at 3 and --cdisto= at 8, then the matrix path
    // last.
    const auto standard = standard_arguments(folder, folder / "m.txt");
    const std::string r = folder.string() + "/";
    struct Row { const char* name; std::vector<std::string> arguments; std::string message_start; };
    auto without_last_option = standard;
    without_last_option.erase(without_last_option.begin() + 8);
    // Works on a copy of the valid arguments, so each case differs from a good command line by one
    // argument.
    auto with = [&](std::size_t index, std::string value) {
        auto a = standard;
        a[index] = std::move(value);
        return a;
    };
    // Appends after the matrix path, which is why a bare file name here counts as a second matrix.
    auto plus = [&](std::string extra) {
        auto a = standard;
        a.push_back(std::move(extra));
        return a;
    };
    // Only the start of each message is given, since the usage text follows it and is looked for
    // separately.
    const Row rows[] = {
        {"missing option", without_last_option, "Argument manquant : --cdisto="},
        {"unknown option", plus("--verbose"), "Argument inattendu : --verbose"},
        {"second matrix", plus("autre.txt"), "Argument inattendu : autre.txt"},
        {"option given twice", plus("--rcoor=" + r + "x.txt"), "Argument en double : --rcoor="},
        {"empty path", with(3, "--rcos2="), "Chemin vide : --rcos2="},
        {"no matrix", std::vector<std::string>(standard.begin(), standard.end() - 1),
         "Chemin de la matrice manquant."},
        {"result over the matrix", with(1, "--rcoor=" + (folder / "m.txt").string()),
         std::string("Un fichier de résultats remplacerait la matrice : "_w)},
        {"two results on one file", with(3, "--rcos2=" + r + "conli.txt"),
         std::string("Deux fichiers de résultats portent le même nom : "_w)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the error file of the case before could stand in for one that this run
        // failed to write.
        std::filesystem::remove(folder / "facmap_erreur.txt");
        const auto outcome = run_facmap(row.arguments);
        EXPECT_EQ(outcome.exit_code, vd::facmap::exit_usage);
        EXPECT_EQ(outcome.message.substr(0, row.message_start.size()), row.message_start);
        EXPECT_NE(outcome.message.find("Usage : facmap --eigenvalues="), std::string::npos);
        EXPECT_EQ(read_bytes(folder / "facmap_erreur.txt"), outcome.message + "\r\n");
        // The matrix must still be there, above all in the case where a result path names it.
        EXPECT_EQ(entries(folder), (std::vector<std::string>{"facmap_erreur.txt", "m.txt"}));
    }
    // Without the eigenvalue path there is no folder for an error file: the message only.
    std::filesystem::remove(folder / "facmap_erreur.txt");
    // Starting at begin() + 1 drops --eigenvalues=, whose folder is where the error file goes.
    const auto outcome = run_facmap(std::vector<std::string>(standard.begin() + 1, standard.end()));
    EXPECT_EQ(outcome.exit_code, vd::facmap::exit_usage);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"m.txt"});
}

// The same results folder serves a failed run and then a successful one, both starting from stale
// files.
TEST(FacmapRun, LeftoversOfAnEarlierRunNeverPassForNewResults) {
    const auto folder = fresh_folder();
    const auto results = folder / "R";
    std::filesystem::create_directories(results);
    write_bytes(results / "eigen.txt", "old\r\n");
    write_bytes(results / "corli.txt", "old\r\n");
    write_bytes(results / "facmap_erreur.txt", "old\r\n");

    // A failed run: the old eigenvalues are gone, so the old item files cannot be finalised as new.
    write_bytes(folder / "bad.txt", "\tA\tB\r\nx\t1\t0\r\ny\t3\t0\r\n");
    EXPECT_EQ(run_facmap(standard_arguments(results, folder / "bad.txt")).exit_code, vd::facmap::exit_matrix);
    // The failed run removes eigen.txt, rewrites the error file and leaves the old corli.txt
    // untouched.
    EXPECT_EQ(entries(results), (std::vector<std::string>{"corli.txt", "facmap_erreur.txt"}));
    EXPECT_EQ(read_bytes(results / "corli.txt"), "old\r\n");

    // A successful run replaces everything and clears the error file.
    write_bytes(folder / "good.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t1\r\n");
    EXPECT_EQ(run_facmap(standard_arguments(results, folder / "good.txt")).exit_code, 0);
    // Nine entries in all means that the stale corli.txt was replaced in place and that the error
    // file is gone.
    EXPECT_EQ(entries(results).size(), 9U);
    EXPECT_FALSE(std::filesystem::exists(results / "facmap_erreur.txt"));
    EXPECT_NE(read_bytes(results / "corli.txt"), "old\r\n");
}

// Spoils one of the nine paths and expects none of the other eight results to appear either.
TEST(FacmapRun, AResultThatCannotBeWrittenLeavesNoResult) {
    const auto folder = fresh_folder();
    write_bytes(folder / "m.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t1\r\n");
    auto arguments = standard_arguments(folder, folder / "m.txt");
    // A folder that does not exist, named in UTF-8 as the system hands paths over.
    const std::string unwritable = (folder / "absent_\xC3\xA9" / "conco.txt").string();
    // Index 6 is the --ccontrib= option in the standard order.
    arguments[6] = "--ccontrib=" + unwritable;
    const auto outcome = run_facmap(arguments);
    EXPECT_EQ(outcome.exit_code, vd::facmap::exit_writing);
    // The path goes in as UTF-8 (C3 A9) and comes back in the message as the single Windows-1252
    // byte E9.
    EXPECT_EQ(outcome.message, std::string("Impossible d'écrire le fichier "_w) +
                                   (folder / "absent_\xE9" / "conco.txt").string() + ".");
    // Nothing renamed into place, no temporary file left.
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"facmap_erreur.txt", "m.txt"}));
}
