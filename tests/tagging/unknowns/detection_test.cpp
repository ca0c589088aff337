/*
 * Runs the unknown-forms command from its menu entry with scripted dialogs, then judges it by its
 * messages, its prompts and the files found in MANQUANTS. `detect` queues a complete run; tests
 * that leave the normal path queue their own answers, in the order in which the command asks:
 * concordances, resources, corpus list, confirmation if MANQUANTS exists, threshold, minimum
 * length, lexicon. The rerun and refusal tests repeat the command on one folder, so each run there
 * meets what the last one left. The layout of a concordance line is tested apart, by direct calls
 * to `append_concordance_line`.
 */
#include "tagging/unknowns/unknown_detection.h"

#include "platform/text.h"
#include "unknowns_fixture.h"

namespace vd::testing {
namespace {

// First message of a run that gets past the session check; a run refused for an open session shows
// the refusal alone.
constexpr std::string_view intro =
    "Vous devez avoir établi un lexique de votre corpus distinguant majuscules/minuscules et classé par effectifs "
    "décroissants"_w;
// Relative to `root_`, where `d` is the folder behind the drive letter used in the dialogs.
const std::string manquants = "d/corpus/MANQUANTS";

class DetectionTest : public UnknownsFixture {
protected:
    // `confirmation` is asked only when MANQUANTS exists.
    // An empty `concordances` or `resources`: the test has queued its answers already.
    Outcome detect(std::string concordances = "O", std::string resources = "0", std::string confirmation = "") {
        if (!concordances.empty()) dialogs_.answer(concordances);
        if (!resources.empty()) dialogs_.answer(resources);
        dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
        if (!confirmation.empty()) dialogs_.answer(confirmation);
        // Threshold, then minimum length. Both bounds are inclusive: the list expected from the
        // standard dictionary keeps snarf with 4 occurrences and grrr with 4 letters.
        dialogs_.answer("4");
        dialogs_.answer("4");
        dialogs_.choose_file("d:/corpus/LEXIQUES/FORMES_TYP_20240102_0304.txt");
        return choose("smn_rcf");
    }
};

TEST_F(DetectionTest, ListsConcordancesAndStatesByteForByte) {
    start();
    EXPECT_EQ(detect(), Outcome::completed);
    // The end says where the lists went, as a file manager shows the folder.
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<std::string>{std::string(intro), std::string("Terminé\r\nFichiers écrits dans "_w) +
                                                                from_utf8((root_ / manquants).generic_string())}));
    // Four prompts and no confirmation, since MANQUANTS does not exist before this first run.
    EXPECT_EQ(dialogs_.prompts(),
              (std::vector<std::string>{"Faire des concordances (O/N)?",
                                        std::string("Chercher seulement dans le dictionnaire standard (1) ou dans tous les "
                                                    "répertoires (0) ?"_w),
                                        "Seuil ?", "Longueur minimale"}));
    const fs::path expected = "corpus_unknowns/expected/MANQUANTS";
    const std::set<std::string> names = files_under(manquants);
    std::set<std::string> expected_names;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(VIRDALON_FIXTURES) / expected))
        if (e.is_regular_file())
            expected_names.insert(fs::relative(e.path(), fs::path(VIRDALON_FIXTURES) / expected).generic_string());
    // The loop below visits only the names that were written, so a missing file would go unnoticed
    // without this comparison.
    ASSERT_EQ(names, expected_names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(disk(manquants + "/" + name), fixture(expected / name));
    }
    EXPECT_TRUE(window().control("A_BARRE").visible());
}

TEST_F(DetectionTest, StandardDictionaryOnlyListsForeignWordsAndNMakesNoConcordance) {
    // Each answer trimmed and in either case; a typo is asked again, naming the answers.
    struct Row {
        std::string_view name;
        std::vector<std::string> concordances, resources;
        std::vector<std::string> messages;  // after the intro
    };
    const Row rows[] = {
        {"n, 1", {" n"}, {"1\xA0"}, {}},
        {"typos asked again", {"o n", "N"}, {"abc", "1"},
         {std::string("Réponse non prévue : répondez par O ou N."_w),
          std::string("Réponse non prévue : répondez par 1 ou 0."_w)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the second row would find MANQUANTS and be asked for a confirmation, which
        // would take the answer meant for the threshold.
        fs::remove_all(root_ / manquants);
        start();
        for (const std::string& a : row.concordances) dialogs_.answer(a);
        for (const std::string& a : row.resources) dialogs_.answer(a);
        // Messages are counted from here so that those of an earlier row cannot enter the
        // comparison.
        const std::size_t said = dialogs_.messages().size();
        EXPECT_EQ(detect({}, {}), Outcome::completed);
        EXPECT_EQ(disk(manquants + "/LISTE_FC.txt"),
                  "blorp\t11\r\nfnord\t8\r\nweekend\t7\r\nblorx\t6\r\ngrrr\t5\r\nsnarf\t4\r\n"
                  "anticonstitutionnellementx\t4\r\n");
        EXPECT_EQ(files_under(manquants),
                  (std::set<std::string>{"ETAT_FC.txt", "ETAT_NP.txt", "LISTE_FC.txt", "LISTE_NP.txt",
                                         "MNQVUS_TRX_FC.txt", "MNQVUS_TRX_NP.txt"}));
        // Between the intro and the end.
        const std::vector<std::string> messages = dialogs_.messages();
        // At least the intro and the end must be there, or the range cut below would run
        // backwards. In the second row four messages are added, and the cut leaves the two
        // refusals.
        ASSERT_GE(messages.size(), said + 2);
        EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(said) + 1, messages.end() - 1),
                  row.messages);
    }
}

TEST_F(DetectionTest, RerunsResetStatesAndKeepOrDropNumberedConcordances) {
    start();
    ASSERT_EQ(detect(), Outcome::completed);
    // Three files that the first run did not leave in this state: a session advanced to 5, a
    // concordance numbered past the list, and a file of another kind. Each run below must treat
    // them differently.
    write(manquants + "/ETAT_FC.txt", "5");
    write(manquants + "/CONC_FC/9.txt", "old\r\n");
    write(manquants + "/DICO_GEN.txt", "kept\r\n");

    // With concordances: the states read 0 again; files beyond the lists and session files stay.
    ASSERT_EQ(detect("O", "0", "O"), Outcome::completed);
    EXPECT_EQ(disk(manquants + "/ETAT_FC.txt"), "0");
    EXPECT_EQ(disk(manquants + "/CONC_FC/9.txt"), "old\r\n");
    EXPECT_EQ(disk(manquants + "/DICO_GEN.txt"), "kept\r\n");

    // Without: every numbered concordance goes, since it would stand beside another form.
    ASSERT_EQ(detect("N", "0", "O"), Outcome::completed);
    EXPECT_EQ(files_under(manquants + "/CONC_FC"), std::set<std::string>{});
    EXPECT_EQ(files_under(manquants + "/CONC_NP"), std::set<std::string>{});
    EXPECT_EQ(disk(manquants + "/DICO_GEN.txt"), "kept\r\n");

    // With again, into the folder that a run without concordances left.
    fs::remove_all(root_ / manquants / "CONC_FC");
    // The folder was just removed, so this run has to create it again before it can write
    // concordance 1.
    ASSERT_EQ(detect("O", "0", "O"), Outcome::completed);
    EXPECT_EQ(disk(manquants + "/CONC_FC/1.txt"), fixture("corpus_unknowns/expected/MANQUANTS/CONC_FC/1.txt"));
}

TEST_F(DetectionTest, RefusalsCancelsAndBadNumbersLeaveTheFolderUntouched) {
    start();
    ASSERT_EQ(detect(), Outcome::completed);
    write(manquants + "/ETAT_FC.txt", "5");
    const std::set<std::string> before = files_under(manquants);

    // Refused confirmation: "Terminé" and nothing else.
    dialogs_.answer("O");
    dialogs_.answer("0");
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    dialogs_.answer("N");
    EXPECT_EQ(choose("smn_rcf"), Outcome::completed);
    EXPECT_EQ(dialogs_.messages().back(), "Terminé"_w);
    // Nothing left in the queue shows that the command got as far as the confirmation and took the
    // N, instead of ending earlier.
    EXPECT_EQ(dialogs_.pending_answers(), 0u);

    // The lexicon dialog cancelled.
    dialogs_.answer("O");
    dialogs_.answer("0");
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    dialogs_.answer("O");
    dialogs_.answer("4");
    dialogs_.answer("4");
    // Cancelling the last dialog, with every other answer given, is still a completed run: nothing
    // may be written until the lexicon is chosen.
    dialogs_.choose_file_cancel();
    EXPECT_EQ(choose("smn_rcf"), Outcome::completed);

    // A threshold that is not a whole number.
    dialogs_.answer("O");
    dialogs_.answer("0");
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    dialogs_.answer("O");
    // The run fails at this answer, so no minimum length or lexicon is queued; they would stay
    // behind and be taken by the next run.
    dialogs_.answer("4,5");
    EXPECT_EQ(choose("smn_rcf"), Outcome::failed);
    EXPECT_NE(dialogs_.messages().back().find("Seuil"), std::string::npos);

    EXPECT_EQ(files_under(manquants), before);
    // The set of names cannot show a state file reset in place; its content can, as a run that
    // goes through puts 0 here.
    EXPECT_EQ(disk(manquants + "/ETAT_FC.txt"), "5");

    // A missing resource file: a failure, and still nothing written.
    fs::remove(root_ / "d/KELMORAN/kelmo_res/utilitaires/romains.txt");
    // All the dialogs are answered, confirmation included, so the failure comes from reading the
    // resources, which must happen before the states are reset.
    ASSERT_EQ(detect("O", "0", "O"), Outcome::failed);
    EXPECT_NE(dialogs_.messages().back().find("romains.txt"), std::string::npos);
    EXPECT_EQ(disk(manquants + "/ETAT_FC.txt"), "5");
}

TEST_F(DetectionTest, RefusedWhileASessionIsOpen) {
    start();
    // No answer or file is queued, because the refusal has to come before the first prompt.
    form2().session_open = true;
    EXPECT_EQ(choose("smn_rcf"), Outcome::completed);
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{std::string("Une session est en cours : terminez-la avant de lancer une autre commande."_w)});
    EXPECT_FALSE(exists(manquants));
}

// The left side is 50 characters wide and includes the form itself and one blank after it, padded
// with blanks in front: 39 + "le " + "zorglub " makes 50. The right side opens with its own blank,
// hence the two blanks after the form.
TEST(ConcordanceLine, CutsBothSidesAtFiftyCharacters) {
    struct Row {
        std::string_view name;
        std::vector<std::string_view> tokens;
        std::size_t t;
        std::string expected;
    };
    const std::string a24(24, 'a'), b30(30, 'b');
    // In the long row the left side would be 24+1+24+1+1+1 = 52 characters, so its first 2 are
    // dropped; the right side would be 1+30+1+30 = 62, so the last word keeps 18 of its 30
    // letters.
    const std::vector<Row> rows = {
        {"example", {"le", "zorglub", "arrive", "."}, 1,
         std::string(39, ' ') + "le zorglub  arrive .\r\n"},
        {"first token, nothing after", {"x"}, 0, std::string(48, ' ') + "x \r\n"},
        // The left part keeps its last 50 characters once it is longer; the right its first 50.
        {"long sides", {a24, a24, "f", b30, b30}, 2,
         a24.substr(2) + " " + a24 + " f  " + b30 + " " + b30.substr(0, 18) + "\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        append_concordance_line(row.tokens, row.t, out);
        EXPECT_EQ(out, row.expected);
    }
}

}  // namespace
}  // namespace vd::testing
