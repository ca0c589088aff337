/*
 * Checks the readers and the consistency tests that guard a review against damaged or outdated
 * report files. The readers split a text into keys and values and refuse a cut or malformed line.
 * The later checks compare positions with the tags of the texts, since an index made before the
 * texts changed would send a decision to the wrong word. A refusal is a Failure that names the
 * file and the line. For the checks on positions, that line is the number of the case.
 */
#include "platform/failure.h"
#include "platform/text.h"
#include "tagging/review/compound_index.h"
#include "tagging/review/review_reports.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vd;

namespace {

TEST(ReviewReports, WellFormedReportsAreRead) {
    std::vector<std::string> keys, values;
    // A line without a second TAB gives the text after the first.
    read_report("<M f=la l=1e.P:fs/0.SM >\t18\t4-11\r\n<M f=a >\t7-9\n", "#INDEX_ms.txt", keys, values);
    EXPECT_EQ(keys, (std::vector<std::string>{"<M f=la l=1e.P:fs/0.SM >", "<M f=a >"}));
    EXPECT_EQ(values, (std::vector<std::string>{"4-11", "7-9"}));
    // In this mode the middle columns are skipped: the second line has four fields and gives 7-9.
    read_report("a_b\t3-8\r\nc_d\t2\t5\t7-9\r\n", "#INDEX_MK.txt", keys, values, ReportValues::after_last_tab);
    EXPECT_EQ(keys, (std::vector<std::string>{"a_b", "c_d"}));
    EXPECT_EQ(values, (std::vector<std::string>{"3-8", "7-9"}));
    // The last argument is the number of cases, which must equal the number of status lines; an
    // empty text suits zero cases.
    EXPECT_EQ(read_case_statuses("0\r\n1\r\n", "#F_ETAT.txt", 2), (std::vector<std::string>{"0", "1"}));
    EXPECT_NO_THROW(read_case_statuses("", "#F_ETAT.txt", 0));
    EXPECT_NO_THROW(check_summary("", "#BILAN.txt"));
    EXPECT_NO_THROW(check_summary("<M f=la l=1e.P:fs/0.SM >\t5201\r\nau_lieu_du\t2\r\n", "#BILAN.txt"));
    // Position 115 of 115 is still valid, and the positions need not be in ascending order.
    EXPECT_NO_THROW(check_positions("1-115-7", 115, "#INDEX_ms.txt", 1));

    // Just the first line is read, and it may lack its line end, which the report reader would
    // refuse as a cut file.
    EXPECT_EQ(read_last_case_reviewed("11", "#ETAT.txt"), 11);
    EXPECT_EQ(read_last_case_reviewed("0\r\nautre\r\n", "#ETAT.txt"), 0);
}

TEST(ReviewReports, AMalformedOrCutFileNamesItsLineAndQuotesItShortly) {
    std::vector<std::string> keys, values;
    // Long and unprintable on purpose: a message must show each control character as ? and stop
    // after 40 characters.
    const std::string garbage(200, '\x01');
    struct Row {
        const char* name;
        // The readers capture the vectors and the garbage string, which a plain function pointer
        // could not hold.
        std::function<void()> read;
        std::string message;
    };
    const Row rows[] = {
        {"report cut in its last line", [&] { read_report("<M f=a >\t1\t4-11\r\n<M f=b >\t1\t12-2", "R", keys, values); },
         "Erreur : fichier incomplet, dernière ligne sans fin de ligne : <M f=b >?1?12-2 (fichier R, ligne 2)"},
        {"report line without TAB", [&] { read_report("<M f=a >\t1\t4\r\nrien\r\n", "R", keys, values); },
         "Erreur : ligne sans tabulation (fichier R, ligne 2)"},
        {"report line without key", [&] { read_report("\t1\t4\r\n", "R", keys, values); },
         "Erreur : ligne sans clé : ?1?4 (fichier R, ligne 1)"},
        {"report line without values", [&] { read_report("<M f=a >\t1\t\r\n", "R", keys, values); },
         "Erreur : ligne sans valeurs : <M f=a >?1? (fichier R, ligne 1)"},
        {"garbage line", [&] { read_report(garbage + "\r\n", "R", keys, values); },
         "Erreur : ligne sans tabulation (fichier R, ligne 1)"},
        {"position not a number", [&] { check_positions("4-" + garbage, 115, "R", 3); },
         "Erreur : position illisible : " + std::string(40, '?') + "... (fichier R, ligne 3)"},
        {"empty position", [&] { check_positions("4--5", 115, "R", 1); },
         "Erreur : position illisible :  (fichier R, ligne 1)"},
        {"position past the texts", [&] { check_positions("4-116", 115, "R", 2); },
         "Erreur : position 116 hors du corpus (115 unités) ; les textes ont changé depuis la passe automatique "
         "(fichier R, ligne 2)"},
        {"position 0", [&] { check_positions("0", 115, "R", 1); },
         "Erreur : position 0 hors du corpus (115 unités) (fichier R, ligne 1)"},
        {"status other than 0 or 1", [&] { read_case_statuses("0\r\n2\r\n", "S", 2); },
         "Erreur : statut autre que 0 ou 1 : 2 (fichier S, ligne 2)"},
        {"fewer statuses than cases", [&] { read_case_statuses("0\r\n", "S", 3); },
         "Erreur : 1 statuts pour 3 cas (fichier S, ligne 2)"},
        {"status file cut", [&] { read_case_statuses("0\r\n1", "S", 2); },
         "Erreur : fichier incomplet, dernière ligne sans fin de ligne : 1 (fichier S, ligne 2)"},
        {"summary line without decision", [&] { check_summary("<M f=a >\t5201\r\n<M f=b >\r\n", "B"); },
         "Erreur : ligne de bilan mal formée : <M f=b > (fichier B, ligne 2)"},
        {"summary decision not 0 to 5", [&] { check_summary("a_b\t7\r\n", "B"); },
         "Erreur : ligne de bilan mal formée : a_b?7 (fichier B, ligne 1)"},
        {"index of compounds cut",
         [&] { read_report("a_b\t3-8\r\nc_d\t9", "I", keys, values, ReportValues::after_last_tab); },
         "Erreur : fichier incomplet, dernière ligne sans fin de ligne : c_d?9 (fichier I, ligne 2)"},
        {"index of compounds without positions",
         [&] { read_report("a_b\t2\t\r\n", "I", keys, values, ReportValues::after_last_tab); },
         "Erreur : ligne sans valeurs : a_b?2? (fichier I, ligne 1)"},
        {"last case reviewed unreadable", [&] { read_last_case_reviewed(garbage, "E"); },
         "Erreur : numéro de cas illisible : " + std::string(40, '?') + "... (fichier E, ligne 1)"},
        {"last case reviewed negative", [&] { read_last_case_reviewed("-1", "E"); },
         "Erreur : numéro de cas illisible : -1 (fichier E, ligne 1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.read();
            // Reached only if the reader accepted the bad input, so a missing failure is reported
            // under the name of the row.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            // The expected texts are written in UTF-8 and converted, because the messages are in
            // the Windows code page.
            EXPECT_EQ(f.message(), from_utf8(row.message));
        }
    }
}

TEST(ReviewReports, PendingCasesMustPointAtTheirWord) {
    // Both keys list several readings: these are words still to be decided, and the tags below are
    // compared with them.
    const std::vector<std::string> keys = {"<M f=la l=1e.P:fs/0.SM >", "<M f=porte l=0.SF:s/1er.V:3s >"};
    // The form as the text spells it, a token absorbed by a compound, an empty one, another word.
    const std::string_view article = "<M f= l=le_DÂ x=ms >"_w;
    const std::vector<std::string> tags = {"<M f=La l=1e.P:fs/0.SM >", "<M >", std::string(article),
                                           "<M f=chat l=chat_SM >", "<M  f=porte l=porte_SF x=s >"};
    // Case 1 is pending and is checked at positions 1 to 3. Case 2 is reviewed, so the reading
    // already given at position 5 is no objection.
    EXPECT_NO_THROW(check_case_occurrences(keys, {"1-2-3", "5"}, {"0", "1"}, tags, "I"));
    try {
        check_case_occurrences(keys, {"1-4", "5"}, {"0", "1"}, tags, "I");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), "Erreur : position 4 sur un autre mot : <M f=chat l=chat_SM > ; les textes ont changé depuis la "
                               "passe automatique (fichier I, ligne 1)"_w);
    }
    // A case not yet reviewed whose word was given a reading: the index is older than the texts.
    EXPECT_THROW(check_case_occurrences(keys, {"1", "5"}, {"0", "0"}, tags, "I"), Failure);
}

TEST(ReviewReports, PendingCompoundCasesMustPointAtMarks) {
    const std::vector<std::string> tags = {"<MK f=au_lieu_du z=03 >", "<M f=au >", "<MC f=a_b z=02 >", "<M >"};
    // Case 1, reviewed, may point at the compound it became; case 2 at a mark or an absorbed mark.
    EXPECT_NO_THROW(check_compound_positions({"3", "1-4"}, tags, 1, "I"));
    try {
        // Position 1 is a mark and passes; position 2 is an ordinary word, so case 2 fails.
        check_compound_positions({"3", "1-2"}, tags, 1, "I");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), "Erreur : position 2 sans marque de composé : <M f=au > (fichier I, ligne 2)"_w);
    }
    // There are four tags, so position 5 must raise a Failure before any tag is looked up.
    EXPECT_THROW(check_compound_positions({"5"}, tags, 0, "I"), Failure);
}

}  // namespace
