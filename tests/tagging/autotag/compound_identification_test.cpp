#include "tagging/autotag/compound_identification.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "compound_fixture.h"
#include "platform/text.h"
#include "support/killed_save.h"

using namespace vd;
using vd::testing::CompoundFixture;
namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<Addition>& additions) {
    std::string s;
    for (const Addition& a : additions) s += std::string(a.forme) + "," + a.analyse + "|";
    return s;
}

TEST(MorphologyAdditions, FollowTheOptionAndTheNumberOfLines) {
    using enum MorphologyOption;
    struct Row {
        MorphologyOption option;
        std::vector<std::string_view> forms;
        std::string_view expected;
    };
    const Row rows[] = {
        {sm, {"porte monnaie"}, "porte monnaie,.SM:x|"},
        {sm, {"porte monnaie", "portes monnaies"}, "porte monnaie,.SM:s|portes monnaies,porte monnaie.SM:p|"},
        {sm, {"a b", "c d", "e f"}, "a b,.SM:s|c d,a b.SM:p|"},
        {sf, {"carte bleue", "cartes bleues"}, "carte bleue,.SF:s|cartes bleues,carte bleue.SF:p|"},
        {sf, {""}, ",.SF:x|"},
        {r, {"x"}, "x,.R:x|"},
        {r, {"x", "xs"}, "x,.R:xs|xs,x.R:xp|"},
        {j, {"a b", "a bs", "a be"}, "a b,.J:ms|a bs,a b.J:mp|a be,a b.J:fs|,a b.J:fp|"},
        {j, {"m", "mp", "f", "fp", "ignored"}, "m,.J:ms|mp,m.J:mp|f,m.J:fs|fp,m.J:fp|"},
        {j, {"x"}, "x,.J:x|"},
        {j, {"x", "y"}, "x,.J:xs|y,x.J:xp|"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(joined(morphology_additions(row.option, row.forms)), row.expected);
    }
}

class IdentificationSession : public CompoundFixture {
protected:
    static constexpr std::string_view folder = "d/KELMORAN/kelmo_res/dico/comp/";

    void start_session(std::string_view list = "d:/corpus/CANDIDATS.txt") {
        dialogs_.choose_file(std::string(list));
        ASSERT_EQ(choose("smn_mcid"), Outcome::completed);
    }
    std::string file(std::string_view name) const { return disk(std::string(folder) + std::string(name)); }
    std::string label() { return control("ONGLET_COMP_LB2").caption(); }
    std::string candidate() { return control("ONGLET_COMP_AT").text(); }

    // A one-click answer; "DIVERS" asks for the category first.
    Outcome answer(int label_index) { return click("ONGLET_COMP_LB", label_index); }
    // A morphology: the option, the forms typed over what the option put in the pane, then "VALIDER" (0)
    // or "INTERROMPRE" (1).
    Outcome morphology(MorphologyOption option, std::string_view forms, int button = 0) {
        click("ONGLET_COMP_OPT", static_cast<int>(option));
        control("ONGLET_COMP_RTB").set_text(forms);
        return click("ONGLET_COMP_VAL", button);
    }
};

constexpr int SFS = 0, SMS = 2, N_PROPRE = 4, ADVERBE = 5, EXPRESS = 6, DIVERS = 7, PASSER = 8;

TEST_F(IdentificationSession, TwentyFiveCandidatesWithABatchRefusedAnInterruptionAndAResume) {
    start();
    start_session();
    // A new session file set.
    EXPECT_EQ(file("AJOUTS.txt"), "\r\n");
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "0\r\n");
    EXPECT_EQ(file("ANTIDICO.txt"), "");
    EXPECT_TRUE(control("ONGLET_COMP").visible());
    EXPECT_EQ(candidate(), "pomme de terre");
    EXPECT_EQ(label(), "cas n°1 sur 25"_w);
    EXPECT_EQ(form2().mode_revision, "idcomp");

    answer(SFS);
    morphology(MorphologyOption::sf, "carte bleue\r\ncartes bleues");
    answer(PASSER);
    answer(SMS);
    answer(ADVERBE);
    answer(N_PROPRE);
    answer(PASSER);
    answer(SMS);
    EXPECT_EQ(label(), "cas n°9 sur 25"_w);
    std::string shown_in_text1;
    hooked_dialogs_.before_input = [&](std::string_view) { shown_in_text1 = control("Text1").text(); };
    dialogs_.answer("OUI");
    answer(SFS);  // case 9 closes the first batch
    EXPECT_EQ(shown_in_text1,
              "pomme de terre,.SF:s\t2\r\ncarte bleue,.SF:s\t2\r\ncartes bleues,carte bleue.SF:p\t2\r\n"
              "porte monnaie,.SM:s\t2\r\ntout \xE0 fait,.A\t2\r\nJean Moulin,.N\t2\r\nchemin de fer,.SM:s\t2\r\n"
              "mise en sc\xE8ne,.SF:s\t2\r\n");
    EXPECT_EQ(dialogs_.records().back().title, "CONFIRMER");
    EXPECT_EQ(dialogs_.records().back().default_answer, "OUI");
    EXPECT_FALSE(control("Text1").visible());
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "9");
    EXPECT_EQ(file("ANTIDICO.txt"), "\r\nil y a\r\nde la\r\n");
    EXPECT_EQ(label(), "cas n°10 sur 25"_w);

    dialogs_.answer("B");
    answer(DIVERS);
    answer(SMS);
    // "INTERROMPRE" saves at once, the answer of the case included, and shows the next case.
    dialogs_.answer("OUI");
    morphology(MorphologyOption::sm, "arc en ciel\r\narcs en ciel", 1);
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "12");
    EXPECT_EQ(label(), "cas n°13 sur 25"_w);
    EXPECT_EQ(candidate(), "sans doute");

    // A batch refused: nothing is written and the batch is presented again from its first case.
    const std::string before_refusal = file("AJOUTS.txt");
    for (int a : {ADVERBE, PASSER, N_PROPRE, SFS, SMS, ADVERBE}) answer(a);
    dialogs_.answer("NON");
    answer(EXPRESS);
    EXPECT_EQ(file("AJOUTS.txt"), before_refusal);
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "12");
    EXPECT_EQ(label(), "cas n°13 sur 25"_w);
    EXPECT_EQ(candidate(), "sans doute");
    EXPECT_TRUE(form2().compound_identification.session.texte_sortie.empty());

    answer(ADVERBE);
    dialogs_.answer("CS");
    answer(DIVERS);
    answer(N_PROPRE);
    morphology(MorphologyOption::r, "garde robe\r\ngardes robes\r\ngarde robe\r\ngardes robes");
    answer(SMS);
    answer(PASSER);
    // The user corrects the batch in Text1 before confirming: the text as it then stands is saved.
    hooked_dialogs_.before_input = [&](std::string_view prompt) {
        if (prompt.starts_with("Corrigez")) {
            ControlRef text1 = control("Text1");
            std::string corrected = text1.text();
            corrected.replace(corrected.find("pot au feu"), 10, "pot-au-feu");
            text1.set_text(corrected);
        }
    };
    dialogs_.answer("OUI");
    answer(EXPRESS);
    hooked_dialogs_.before_input = nullptr;
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "19");
    EXPECT_EQ(label(), "cas n°20 sur 25"_w);

    // Nothing is pending: the tagging window closes without a question.
    const std::size_t prompts = dialogs_.prompts().size();
    app_->run([&] { window().user_close(); });
    EXPECT_TRUE(app_->ended());
    EXPECT_EQ(dialogs_.prompts().size(), prompts);

    // The next run resumes after the state's case.
    start();
    dialogs_.answer("O");
    start_session();
    EXPECT_EQ(dialogs_.prompts().back(),
              "Vous avez déjà un fichier d'ajouts. Voulez-vous reprendre ce fichier (O/N) ?"_w);
    EXPECT_EQ(label(), "cas n°20 sur 25"_w);
    EXPECT_EQ(candidate(), "fer \xE0 cheval");
    for (int a : {SMS, ADVERBE, SMS, N_PROPRE, EXPRESS}) answer(a);
    dialogs_.answer("OUI");
    EXPECT_EQ(answer(PASSER), Outcome::application_ended);
    // The end box names the files the last save wrote.
    EXPECT_EQ(to_utf8(dialogs_.messages().back()),
              "Session terminée\r\nFichiers écrits dans " + (root_ / "d/KELMORAN/kelmo_res/dico/comp").generic_string() +
                  " : AJOUTS.txt, AJOUTS_ETAT.txt, ANTIDICO.txt");

    EXPECT_EQ(file("AJOUTS.txt"), fixture("corpus_compounds/expected_session/AJOUTS.txt"));
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), fixture("corpus_compounds/expected_session/AJOUTS_ETAT.txt"));
    EXPECT_EQ(file("ANTIDICO.txt"), fixture("corpus_compounds/expected_session/ANTIDICO.txt"));
}

TEST_F(IdentificationSession, RefusedAnswersLeaveTheCaseOnScreen) {
    start();
    start_session();
    struct Row {
        std::string_view name;
        std::string candidate;
        std::optional<std::string> category;  // the answer to "Catégorie ?" for DIVERS
        int label_index;
        std::string_view message;
    };
    const Row rows[] = {
        {"a comma in the candidate", "pomme, terre", std::nullopt, SFS,
         "Le candidat ne doit contenir ni virgule ni tabulation."_w},
        {"a tab in the candidate", "pomme\tterre", std::nullopt, N_PROPRE,
         "Le candidat ne doit contenir ni virgule ni tabulation."_w},
        {"a comma in the category", "pomme de terre", "SF,s", DIVERS,
         "La catégorie ne doit contenir ni virgule ni tabulation."_w},
        {"a cancelled category", "pomme de terre", std::nullopt, DIVERS, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        control("ONGLET_COMP_AT").set_text(row.candidate);
        const std::size_t messages = dialogs_.messages().size();
        if (row.label_index == DIVERS) {
            if (row.category) dialogs_.answer(*row.category);
            else dialogs_.answer_cancel();
        }
        answer(row.label_index);
        if (row.message.empty()) {
            EXPECT_EQ(dialogs_.messages().size(), messages);
        } else {
            ASSERT_EQ(dialogs_.messages().size(), messages + 1);
            EXPECT_EQ(dialogs_.messages().back(), row.message);
        }
        EXPECT_EQ(label(), "cas n°1 sur 25"_w);
        EXPECT_TRUE(form2().compound_identification.session.texte_sortie.empty());
    }
    // Forms typed with a comma, and no option chosen, are refused the same way.
    morphology(MorphologyOption::sm, "a, b");
    EXPECT_EQ(dialogs_.messages().back(), "Le candidat ne doit contenir ni virgule ni tabulation."_w);
    control("ONGLET_COMP_OPT", static_cast<int>(MorphologyOption::sm)).set_value(0);
    click("ONGLET_COMP_VAL", 1);
    EXPECT_EQ(dialogs_.messages().back(), "Vous devez valider une option");
    EXPECT_EQ(label(), "cas n°1 sur 25"_w);
    // "PASSER" takes any candidate: the rejected list has no fields.
    control("ONGLET_COMP_AT").set_text("pomme, terre");
    answer(PASSER);
    EXPECT_EQ(form2().compound_identification.session.rejets_en_attente, "pomme, terre\r\n");
    EXPECT_EQ(label(), "cas n°2 sur 25"_w);
}

// Issue 102: blanks typed around the candidate or the category went into the dictionary line.
TEST_F(IdentificationSession, TypedBlanksAroundTheCandidateAndTheCategoryAreTrimmed) {
    start();
    start_session();
    control("ONGLET_COMP_AT").set_text(" pomme de terre\xA0");
    dialogs_.answer("\tB ");
    answer(DIVERS);
    EXPECT_EQ(form2().compound_identification.session.texte_sortie, "pomme de terre,.B\t2\r\n");
    EXPECT_EQ(label(), "cas n\xB0" "2 sur 25");
}

TEST_F(IdentificationSession, TheOptionsPutTheCandidateInTheFormsPane) {
    start();
    start_session();
    click("ONGLET_COMP_OPT", static_cast<int>(MorphologyOption::sf));
    EXPECT_EQ(control("ONGLET_COMP_RTB").text(), "pomme de terre\r\npomme de terre");
    click("ONGLET_COMP_OPT", static_cast<int>(MorphologyOption::j));
    EXPECT_EQ(control("ONGLET_COMP_RTB").text(),
              "pomme de terre\r\npomme de terre\r\npomme de terre\r\npomme de terre");
    EXPECT_EQ(control("ONGLET_COMP_OPT", static_cast<int>(MorphologyOption::sf)).value(), 0);
    // "VALIDER" empties the pane and clears the options for the next case.
    control("ONGLET_COMP_RTB").set_text("pomme de terre");
    click("ONGLET_COMP_VAL", 0);
    EXPECT_EQ(form2().compound_identification.session.texte_sortie, "pomme de terre,.J:x\t2\r\n");
    EXPECT_EQ(control("ONGLET_COMP_RTB").text(), "");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(control("ONGLET_COMP_OPT", i).value(), 0);
}

TEST_F(IdentificationSession, TheEndOfTheApplicationAsksToSaveTheAnswersPending) {
    start();
    start_session();
    answer(SMS);
    answer(PASSER);
    // Refused: the application stays, and so does the session.
    dialogs_.answer("NON");
    app_->run([&] { window().user_close(); });
    EXPECT_FALSE(app_->ended());
    EXPECT_EQ(dialogs_.prompts().back(), "Corrigez éventuellement la saisie de 10 cas et confirmez par 'OUI'."_w);
    EXPECT_EQ(label(), "cas n°3 sur 25"_w);
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "0\r\n");
    // The quit item goes through the same question; "OUI" saves the two cases answered.
    dialogs_.answer("O");
    dialogs_.answer("OUI");
    EXPECT_EQ(choose("smn_cl"), Outcome::application_ended);
    EXPECT_EQ(file("AJOUTS.txt"), "\r\n\r\npomme de terre,.SM:s\t2\r\n");
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "2");
    EXPECT_EQ(file("ANTIDICO.txt"), "\r\ncarte bleue\r\n");
}

TEST_F(IdentificationSession, WhileASessionIsOpenListCommandsAreRefused) {
    start();
    start_session();
    for (std::string_view menu : {"smn_mcid", "smn_cmp"}) {
        SCOPED_TRACE(menu);
        EXPECT_EQ(choose(menu), Outcome::completed);
        EXPECT_EQ(dialogs_.messages().back(),
                  "Une session est en cours : terminez-la avant de lancer une autre commande."_w);
        EXPECT_EQ(dialogs_.pending_files(), 0u);
    }
    EXPECT_EQ(form2().mode_revision, "idcomp");
    EXPECT_EQ(label(), "cas n°1 sur 25"_w);
}

TEST_F(IdentificationSession, AFewCasesAndARefusedFirstBatch) {
    // The blanks and no-break spaces an editor leaves around a candidate are no part of it.
    write("d/corpus/TROIS.txt", " un deux\xA0\r\n\xA0trois quatre \tx\r\n\r\n");
    start();
    start_session("d:/corpus/TROIS.txt");
    EXPECT_EQ(label(), "cas n°1 sur 3"_w);
    EXPECT_EQ(candidate(), "un deux");
    answer(SMS);
    answer(SMS);
    // An empty line is an empty case.
    EXPECT_EQ(candidate(), "");
    // A typo is asked again; "non" refuses the batch.
    dialogs_.answer("x");
    dialogs_.answer(" non");
    answer(PASSER);
    ASSERT_FALSE(dialogs_.messages().empty());
    EXPECT_EQ(dialogs_.messages().back(), "Réponse non prévue : répondez par OUI ou NON."_w);
    // Refused after the last case: back to case 1, the session goes on.
    EXPECT_FALSE(app_->ended());
    EXPECT_EQ(label(), "cas n°1 sur 3"_w);
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "0\r\n");
    answer(SMS);
    answer(ADVERBE);
    dialogs_.answer("OUI");
    EXPECT_EQ(answer(PASSER), Outcome::application_ended);
    EXPECT_EQ(file("AJOUTS.txt"), "\r\n\r\nun deux,.SM:s\t2\r\ntrois quatre,.A\t2\r\n");
    EXPECT_EQ(file("AJOUTS_ETAT.txt"), "3");
    EXPECT_EQ(file("ANTIDICO.txt"), "\r\n\r\n");
}

TEST_F(IdentificationSession, StartingOver) {
    struct Row {
        std::string_view name;
        std::string_view etat;  // the state file, or "-" when absent
        std::string_view answer;
        std::string_view label;  // empty when the session does not open
        std::string_view message;
    };
    const Row rows[] = {
        {"resumed", "19", "O", "cas n°20 sur 25"_w, ""},
        {"not resumed: the files stay and later saves append", "19", "N", "cas n°1 sur 25"_w, ""},
        {"every case saved already: no case is shown", "25", "O", "", ""},
        {"a state that is not a whole number", "dix", "O", "", "Erreur : nombre de cas illisible"},
        {"a state file missing", "-", "O", "", "Erreur : fichier absent"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write(std::string(folder) + "AJOUTS.txt", "\r\n");
        write(std::string(folder) + "ANTIDICO.txt", "");
        fs::remove(root_ / folder / "AJOUTS_ETAT.txt");
        if (row.etat != "-") write(std::string(folder) + "AJOUTS_ETAT.txt", row.etat);
        start();
        dialogs_.answer(std::string(row.answer));
        dialogs_.choose_file("d:/corpus/CANDIDATS.txt");
        choose("smn_mcid");
        EXPECT_EQ(form2().session_open, !row.label.empty());
        EXPECT_EQ(control("ONGLET_COMP").visible(), !row.label.empty());
        if (!row.label.empty()) {
            EXPECT_EQ(label(), row.label);
        }
        if (!row.message.empty()) {
            ASSERT_FALSE(dialogs_.messages().empty());
            EXPECT_EQ(dialogs_.messages().back().rfind(row.message, 0), 0u)
                << dialogs_.messages().back();
        }
        // Nothing is written when the session starts over.
        EXPECT_EQ(file("AJOUTS.txt"), "\r\n");
    }
}

// A batch saved by "INTERROMPRE" in a child process killed just before each of its renames: the list of
// the set first, then the three files. The next session start completes or drops what the kill left, and
// resumes after the batch before or after this one, never from a state that the additions do not match.
TEST_F(IdentificationSession, ABatchKilledHalfWayLeavesTheFilesBeforeOrAfterIt) {
    const std::string_view set_files[] = {"AJOUTS.txt", "AJOUTS_ETAT.txt", "ANTIDICO.txt"};
    const auto set_on_disk = [&] {
        std::vector<std::string> bytes;
        for (const std::string_view name : set_files) bytes.push_back(file(name));
        return bytes;
    };
    // A new session on its first case, its three files just made.
    const auto new_session = [&] {
        for (const std::string_view name : set_files) fs::remove(root_ / folder / name);
        start();
        start_session();
    };
    // Answers the first case by "INTERROMPRE" in a child killed just before its rename number `kill_at`
    // (from 1); returns -1 when the child was killed, else the number of renames of its save.
    const auto save_killed_at = [&](int kill_at) {
        return vd::testing::save_killed_at_rename(form2().services.files, kill_at, [&] {
            dialogs_.answer("OUI");
            if (morphology(MorphologyOption::sm, "pomme de terre", 1) != Outcome::completed)
                throw std::runtime_error("the answer did not complete");
        });
    };

    new_session();
    const std::vector<std::string> old_set = set_on_disk();
    ASSERT_EQ(save_killed_at(0), 4);
    const std::vector<std::string> new_set = set_on_disk();
    EXPECT_EQ(new_set, (std::vector<std::string>{"\r\n\r\npomme de terre,.SM:x\t2\r\n", "1", "\r\n"}));

    for (int kill_at = 1; kill_at <= 4; ++kill_at) {
        SCOPED_TRACE(kill_at);
        new_session();
        ASSERT_EQ(save_killed_at(kill_at), -1);
        EXPECT_TRUE(fs::exists(root_ / folder / ".virdalon-ensemble"));
        start();
        dialogs_.answer("O");
        start_session();
        EXPECT_FALSE(fs::exists(root_ / folder / ".virdalon-ensemble"));
        EXPECT_EQ(set_on_disk(), kill_at == 1 ? old_set : new_set);
        EXPECT_EQ(label(), kill_at == 1 ? "cas n°1 sur 25"_w : "cas n°2 sur 25"_w);
    }
}

TEST_F(IdentificationSession, ALongListIsCutAtFiveThousandCasesWithAMessage) {
    std::string list;
    for (int i = 1; i <= 5003; ++i) list += "candidat " + std::to_string(i) + "\r\n";
    write("d/corpus/LONGUE.txt", list);
    start();
    start_session("d:/corpus/LONGUE.txt");
    EXPECT_EQ(form2().compound_identification.session.nb_cas_session(), 5000);
    EXPECT_EQ(dialogs_.messages().back(),
              "La liste compte plus de 5000 lignes : seuls les 5000 premiers candidats sont présentés."_w);
    EXPECT_EQ(label(), "cas n°1 sur 5000"_w);
}

}  // namespace

namespace {

TEST_F(IdentificationSession, ThePanelIsBuiltWithTheWindowAndPlacedWhenASessionStarts) {
    start();
    // The panel and the confirmation box are there, hidden, before any session.
    ControlRef panel = control("ONGLET_COMP");
    EXPECT_FALSE(panel.visible());
    EXPECT_FALSE(control("Text1").visible());
    EXPECT_EQ(control("ONGLET_COMP_LB", 8).caption(), "PASSER");
    start_session();
    EXPECT_TRUE(panel.visible());
    EXPECT_EQ(panel.left(), 0);
    EXPECT_EQ(panel.top(), 0);
    EXPECT_EQ(control("Text1").left(), 8500);
    EXPECT_EQ(control("Text1").top(), 500);
    EXPECT_EQ(control("ONGLET_COMP_AT").parent(), panel.id());
    EXPECT_EQ(label(), "cas n°1 sur 25"_w);
}

}  // namespace
