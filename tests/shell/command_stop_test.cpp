// A slip (a wrong answer to a prompt, an input folder missing, a matrix that cannot be analysed)
// stops its command after its message: the application goes on, the corpus open in the home window
// stays loaded, and every window and control shows what it showed before, with nothing written.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "tagging/unknowns/glued_words.h"
#include "support/headless_app.h"
#include "tagging/autotag/automatic_pass.h"
#include "toolkit/shown_path.h"
#include "toolkit/formats/year_counts.h"

using namespace vd;

namespace {

// An input box cancelled, among a slip's inputs.
constexpr std::string_view cancel = "[cancel]";

// The two-text corpus of the indexing fixtures, indexed on drive d; an index folder without its
// sub-folders beside it; and a list whose folder holds nothing a command needs.
class CommandStops : public vd::testing::HeadlessApp {
public:
    Window& window(int form) {
        return form == 1 ? app_->form1().window : form == 2 ? app_->form2().window : app_->form3().window;
    }
    Window& home() { return window(1); }
    bool choose_in(int form, std::string_view menu) { return choose(window(form), menu); }
    bool click_in(int form, std::string_view control, int index = -1) { return click(window(form), control, index); }
    void put(const std::string& relative, std::string_view bytes) { write(relative, bytes); }
    // A handler whose entry the window keeps hidden, run as its entry would run it.
    void run_handler(const std::function<void(Application&)>& handler) {
        app_->run([&] { handler(*app_); });
    }

protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        // Opening a corpus reads it in pages; one thread, as the thread watch of these tests asks.
        headless_.settings.set("fils_de_calcul", "1");
        copy_fixture("corpus_index/SORVEN_TT", "drive_d/CORPUS/SORVEN_TT");
        copy_fixture("corpus_index/expected/SORVEN_TT/.", "drive_d/CORPUS/SORVEN_TT");
        write("drive_d/CORPUS/REPERTOIRE.txt", "RECUEIL\r\nSANS_ENTETE\r\n");
        write("drive_d/VIDE/LISTE.txt", "A\r\n");
        write("drive_d/INCOMPLET/LISTE.txt", "A\r\n");
        write("drive_d/INCOMPLET/LISTE_VRDN_INDEX/LEXINDEX/A.txt", "");
        write("drive_d/m/M.txt", "\tA\tB\r\nx\t1\tdeux\r\ny\t3\t4\r\n");
        write("drive_d/m/ITEMS.txt", "chat\t1\r\n");
        const FileSystem files(drives_);
        build_exploration_index(files, {(root_ / "drive_d/CORPUS").string(), {"RECUEIL", "SANS_ENTETE"}},
                                (root_ / "drive_d/CORPUS/REPERTOIRE_VRDN_INDEX").string(), true);
        start();
    }

    // What every window shows: its visibility, and each control's visibility, text and value.
    std::vector<std::string> screen() {
        std::vector<std::string> lines;
        for (Window* w : app_->windows()) {
            lines.push_back(w->name() + (w->visible() ? " shown" : " hidden"));
            for (ControlId id = 0; id < static_cast<ControlId>(w->control_slots()); ++id) {
                if (!w->is_loaded(id)) continue;
                const Control& c = w->get(id);
                lines.push_back(w->control_label(id) + (c.visible ? " shown " : " hidden ") + std::to_string(c.value) +
                                " " + c.text);
            }
        }
        return lines;
    }

    // "&Ouvrir" of REPERTOIRE, then "VALIDATION" with DATE as the partition and `date` as the part of
    // the dates kept.
    void open_corpus(std::string_view date) {
        dialogs_.choose_file("d:/CORPUS/REPERTOIRE.txt");
        ASSERT_TRUE(choose(home(), "smn_op"));
        tick_date_criterion();
        dialogs_.answer(std::string(date));
        click(home(), "NIVEAU_VAL_NEW");
    }
    void tick_date_criterion() {
        Window& w = home();
        for (int i = 0; i <= w.upper_bound("PART_CRIT_OPT"); ++i)
            if (w.find("PART_CRIT_OPT", i) && w.control("PART_CRIT_OPT", i).caption() == "DATE")
                w.control("PART_CRIT_OPT", i).set_value(1);
    }
    const OpenCorpus& corpus() { return app_->form1().index.corpus(); }

    // One slip: the window of the command is the one shown; `before` brings it where the user stands
    // (a panel opened, a field typed); `inputs` answer its dialogs ("file:" a path for the file
    // dialog, `cancel` a cancelled input box); `act` is the user's choice. `message` is the last
    // message shown ("" when none).
    struct Slip {
        std::string_view name;
        int form;
        std::function<void(CommandStops&)> before;
        std::vector<std::string> inputs;
        std::function<void(CommandStops&)> act;
        std::string message;
    };

    void check(const Slip& s) {
        SCOPED_TRACE(s.name);
        for (Window* w : app_->windows()) w->set_visible(w == &window(s.form));
        if (s.before) s.before(*this);
        for (const std::string& input : s.inputs) {
            if (input.starts_with("file:")) dialogs_.choose_file(input.substr(5));
            else if (input == cancel) dialogs_.answer_cancel();
            else dialogs_.answer(input);
        }
        const std::vector<std::string> shown = screen();
        const auto written = tree();
        const std::string index = corpus().dossier_index;
        const std::size_t said = dialogs_.messages().size();
        s.act(*this);
        EXPECT_FALSE(app_->ended());
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        EXPECT_EQ(dialogs_.pending_files(), 0u);
        const std::vector<std::string> messages = dialogs_.messages();
        if (s.message.empty()) {
            EXPECT_EQ(messages.size(), said);
        } else {
            ASSERT_GT(messages.size(), said);
            EXPECT_EQ(messages.back(), s.message);
        }
        EXPECT_EQ(screen(), shown);
        EXPECT_EQ(tree(), written);
        EXPECT_EQ(corpus().dossier_index, index);
    }
};

std::function<void(CommandStops&)> menu(int form, std::string_view name) {
    return [form, name](CommandStops& t) { EXPECT_TRUE(t.choose_in(form, name)); };
}
std::function<void(CommandStops&)> click_on(int form, std::string_view control) {
    return [form, control](CommandStops& t) { EXPECT_TRUE(t.click_in(form, control)); };
}
// The relevé panel of the statistics window opened by `entry`, then validated.
std::function<void(CommandStops&)> validate_releve(std::string_view entry) {
    return [entry](CommandStops& t) {
        EXPECT_TRUE(t.choose_in(3, entry));
        EXPECT_TRUE(t.click_in(3, "CO1_O1_L1"));
    };
}

// Before a corpus is open: an index that lacks its folders, then a part of the dates that cannot be
// read; the metadata panel stays up for the right answer, which opens the corpus.
TEST_F(CommandStops, OpeningSlips) {
    check({"&Ouvrir, an incomplete index", 1, {}, {"file:d:/INCOMPLET/LISTE.txt"}, menu(1, "smn_op"),
           std::string("Un dossier d'indexation manque dans 'SORVEN_TT'. Réindexez et recommencez.\r\nDossier absent : "_w) +
               (root_ / "drive_d/INCOMPLET/LISTE_VRDN_INDEX/LEXINDEX_F").string() +
               std::string(". L'index se fait par « Indexer » (menu « Corpus »), puis « Ouvrir »."_w)});
    dialogs_.choose_file("d:/CORPUS/REPERTOIRE.txt");
    ASSERT_TRUE(choose(home(), "smn_op"));
    tick_date_criterion();
    check({"VALIDATION, a part of the dates with a slash", 1, {}, {"1/4"}, click_on(1, "NIVEAU_VAL_NEW"),
           "Vous ne devez saisir que des chiffres. Recommencez"});
    check({"VALIDATION, a part of the dates of no characters", 1, {}, {"1-0"}, click_on(1, "NIVEAU_VAL_NEW"),
           std::string("Le nombre de caractères pertinents ne peut être égal à zéro. Recommencez"_w)});
    dialogs_.answer("1-4");
    click(home(), "NIVEAU_VAL_NEW");
    EXPECT_FALSE(corpus().dossier_index.empty());
}

TEST_F(CommandStops, EverySlipLeavesTheApplicationAndTheOpenCorpusAsTheyWere) {
    open_corpus("1-4");
    ASSERT_FALSE(corpus().dossier_index.empty());
    const std::string wrong_mode("Votre choix de mode n'est pas correct. Vérifiez.\r\nRéponse non prévue : répondez par CH ou LI."_w);
    const FileSystem& files = app_->form2().services.files;
    const std::string not_segmented = not_segmented_message(shown_path(files, "d:/VIDE/SORVEN_TT"));
    const std::string no_sorven_tt = "Le sous-dossier " + shown_path(files, "d:/VIDE/SORVEN_TT") + " n'existe pas. Recommencez.";
    // The box names the lexicon missing and says what LEXIQUES_MULTIPLES must hold.
    const std::string no_lexicon =
        std::string("Vous n'avez pas établi l'ensemble des lexiques. Vérifiez.\r\nLexique absent : "_w) +
        shown_path(app_->form3().services.files, "d:/VIDE/LEXIQUES_MULTIPLES/A_FORMIN.txt") +
        std::string("\r\nLa distance sur un corpus lit, dans le dossier LEXIQUES_MULTIPLES du corpus, un lexique par "
                    "entrée de la liste : <entrée>_FORMIN.txt pour les formes, <entrée>_LEMMES.txt pour les lemmes "
                    "(les catégories n'en ont pas). Aucune entrée offerte du menu ne les établit : placez-y vous-même "
                    "ces lexiques, une ligne par item (l'item, une tabulation, son effectif), comme ceux de « Lexique », "
                    "ou calculez la distance par paires (réponse S)."_w);
    const Slip slips[] = {
        // The home window.
        {"Indexer, N: the index is kept", 1, {}, {"N", "file:d:/CORPUS/REPERTOIRE.txt", "N"}, menu(1, "smn_idx"), ""},
        {"a truncation in a list of forms", 1,
         [](CommandStops& t) {
             EXPECT_TRUE(t.choose_in(1, "smn_rq"));
             EXPECT_TRUE(t.click_in(1, "CFP_OPTX", 1));
             t.home().control("CFP_multiple").set_text("chat\r\nch*");
         },
         {}, click_on(1, "CFP_valide"), "Aucune troncature n'est admise dans le cas d'une saisie multiple"},
        {"Extraire, a wrong mode", 1, {}, {"XX"}, menu(1, "smn_ext"), wrong_mode},
        {"Quantifier occurrences, a name without a year", 1, {}, {"file:d:/CORPUS/REPERTOIRE.txt"}, menu(1, "smn_qtoc"),
         entry_without_year_message("RECUEIL")},
        // The tagging window.
        {"Passe automatique without SORVEN_TT", 2, {}, {"file:d:/VIDE/LISTE.txt"}, menu(2, "smn_aup"), not_segmented},
        {"compound marking without SORVEN_TT", 2, {}, {"file:d:/VIDE/LISTE.txt"}, menu(2, "smn_cmp"), not_segmented},
        {"automatic correction without SORVEN_TT", 2, {}, {"file:d:/VIDE/LISTE.txt"}, menu(2, "smn_crator"),
         "Dossier SORVEN_TT absent"},
        {"glued words without SORVEN_TT", 2, {}, {"file:d:/VIDE/LISTE.txt"}, menu(2, "smn_mocol"),
         std::string("Il n'existe pas de dossier pour cette étape : "_w) + shown_path(files, "d:/VIDE/SORVEN_TT")},
        // No command writes the partition folders: the box names the file missing and says what to put there.
        {"glued words without partition folders", 2, {}, {"file:d:/CORPUS/REPERTOIRE.txt"}, menu(2, "smn_mocol"),
         missing_partition_message(files, "d:/CORPUS/SORVEN_TT/LEXINDEX/RECUEIL/NOMBRE_PARTITIONS.txt")},
        {"review before the automatic pass", 2, {}, {"file:d:/CORPUS/REPERTOIRE.txt"}, menu(2, "smn_lev"),
         std::string("Vous devez d'abord avoir passé la fonction 'automates'."_w)},
        {"compound review without CONTROLE_COMPOSES", 2, {}, {"file:d:/CORPUS/REPERTOIRE.txt"}, menu(2, "smn_lca"),
         "d:/CORPUS/SORVEN_TT/CONTROLE_COMPOSES" +
             std::string("----Il n'existe pas de dossier de composés ambigus. Veuillez vérifier vos données."_w)},
        {"compound lines, a wrong half", 2, {}, {"ambigus"}, menu(2, "smn_supcomp"), "Choix impossible : 'amb' ou 'namb'"},
        {"UTF-8 folder without ARCHIVE_U8", 2, {}, {"txt", "file:d:/VIDE/LISTE.txt"},
         [](CommandStops& t) { t.run_handler([](Application& app) { app.form2().file_tools.smn_UTF_Click(); }); },
         std::string("Vous n'avez pas correctement renommé votre dossier ARCHIVE en ARCHIVE_U8. "
                     "Vérifiez et relancez Sorven."_w)},
        {"separators, STOP", 2, {}, {"STOP"}, menu(2, "smn_acr"), ""},
        // The statistics window.
        {"item selection, no number", 3,
         [](CommandStops& t) {
             EXPECT_TRUE(t.choose_in(3, "smn_sl"));
             t.window(3).control("PARAL_DIM").set_text("");
         },
         {}, click_on(3, "PARLISTE_VAL"), std::string("Vous devez renseigner le champ 'nombre d'items à retenir'"_w)},
        {"item selection, not a number", 3,
         [](CommandStops& t) {
             EXPECT_TRUE(t.choose_in(3, "smn_sl"));
             t.window(3).control("PARAL_DIM").set_text("12a");
         },
         {}, click_on(3, "PARLISTE_VAL"), std::string("Le champ 'nombre d'items à retenir' ne doit contenir qu'un nombre"_w)},
        {"descriptor list without DCP", 3, {}, {"AUTEUR", "file:d:/VIDE/LISTE.txt"}, menu(3, "smn_lds"),
         "Le sous-dossier " + shown_path(files, "d:/VIDE/DCP") +
             std::string(" n'existe pas. Recommencez.\r\nAucune commande n'écrit ce dossier : placez-y vous-même, pour "
                         "chaque entrée de la liste, <entrée>.txt, un texte dont la ligne d'en-tête « <VRDN_ATTR ... > » "
                         "porte le descripteur (voir docs/files.md)."_w)},
        {"lexicon filter, a wrong position", 3, {}, {"chat", "X"}, menu(3, "smn_fillex"),
         std::string("Votre choix de position n'est pas correct : répondez par I, D ou F. Recommencez"_w)},
        {"macro-distribution without SORVEN_TT", 3, menu(3, "smn_mac"),
         {"2", "3", "file:d:/m/ITEMS.txt", "file:d:/VIDE/LISTE.txt"}, click_on(3, "CO1_O1_L1"), no_sorven_tt},
        {"micro-distribution without SORVEN_TT", 3, menu(3, "smn_mic"), {"20", "N", "file:d:/VIDE/LISTE.txt"},
         click_on(3, "CO1_O1_L1"), no_sorven_tt},
        {"Jaccard, a wrong mode", 3, {}, {"x"}, menu(3, "smn_disja"),
         std::string("Choix erroné : M ou S seulement. Vérifiez."_w)},
        {"Jaccard without the lexicons", 3, {}, {"M", "F", "file:d:/VIDE/LISTE.txt"}, menu(3, "smn_disja"), no_lexicon},
        {"AFC of a matrix with a word for a count", 3, {}, {"file:d:/m/M.txt"}, menu(3, "smn_afc"),
         std::string("Votre matrice comporte des données non numériques, notamment à la ligne 1 dans la colonne 2. "
                     "Vérifiez-la."_w)},
    };
    for (const Slip& s : slips) check(s);
}

// Every closed question asked with a typo: the answers are named, the question comes again, and a
// cancel then stops the command with nothing changed. (The questions of the review sessions, the
// factor map, the AFC results and the stale per-text indexes are walked by their own tests.)
TEST_F(CommandStops, EveryClosedQuestionAsksAgainAfterATypo) {
    open_corpus("1-4");
    ASSERT_FALSE(corpus().dossier_index.empty());
    const std::string o_n("Réponse non prévue : répondez par O ou N."_w);
    const std::string oui_non("Réponse non prévue : répondez par OUI ou NON."_w);
    const std::string list = "file:d:/CORPUS/REPERTOIRE.txt";
    const std::string x(cancel);
    const auto handler = [](void (*run)(Application&)) {
        return [run](CommandStops& t) { t.run_handler(run); };
    };
    const Slip walks[] = {
        // The home window.
        {"Indexer, case", 1, {}, {"x", x}, menu(1, "smn_idx"), o_n},
        {"Indexer, an index there", 1, {}, {"N", list, "oui", x}, menu(1, "smn_idx"), o_n},
        {"Extraire phrases, a folder there", 1,
         [](CommandStops& t) { t.put("drive_d/CORPUS/EXTRAITS/chat/ARCHIVE_BRUT/RECUEIL.txt", ""); },
         {"CH", "chat", list, "chat", x}, menu(1, "smn_ext"), o_n},
        {"Quantifier occurrences, case", 1,
         [](CommandStops& t) { t.put("drive_d/CORPUS/DATEES.txt", "RECUEIL_2001_01_01\r\n"); },
         {"file:d:/CORPUS/DATEES.txt", "chat", "N", x}, menu(1, "smn_qtoc"), oui_non},
        {"Extraire Documents, case", 1, {}, {list, "chat", "0", x}, menu(1, "smn_extd"), oui_non},
        {"Extraire Documents, filter", 1, {}, {list, "chat", "NON", "TITRE", x}, menu(1, "smn_extd"),
         std::string("Réponse non prévue : répondez par JOURNAL ou DATE, ou laissez la réponse vide."_w)},
        // The tagging window.
        {"Variantes d'accents, version", 2, {}, {"lourde", x}, menu(2, "smn_vac"),
         std::string("Réponse non prévue : répondez par lou ou leg."_w)},
        {"Repérage inconnus, concordances", 2, {}, {"oui", x}, menu(2, "smn_rcf"), o_n},
        {"Repérage inconnus, dictionaries", 2, {}, {"O", "2", x}, menu(2, "smn_rcf"),
         std::string("Réponse non prévue : répondez par 1 ou 0."_w)},
        {"Repérage inconnus, MANQUANTS there", 2, [](CommandStops& t) { t.put("drive_d/CORPUS/MANQUANTS/A.txt", ""); },
         {"O", "0", list, "OK", x}, menu(2, "smn_rcf"), o_n},
        {"Mots composés, AJOUTS there", 2,
         [](CommandStops& t) {
             for (const char* name : {"AJOUTS.txt", "ANTIDICO.txt", "AJOUTS_ETAT.txt"})
                 t.put(std::string("drive_c/KELMORAN/kelmo_res/dico/comp/") + name, "");
             t.put("drive_d/m/CANDIDATS.txt", "pomme de terre\r\n");
         },
         {"file:d:/m/CANDIDATS.txt", "reprendre", x}, menu(2, "smn_mcid"), o_n},
        {"Extraire une catégorie, compounds", 2, {}, {"oui", x}, menu(2, "smn_extracat"), o_n},
        {"Conversion UTF-8 > ANSI, suffix", 2, {}, {"xml", x},
         handler([](Application& app) { app.form2().file_tools.smn_UTF_Click(); }),
         std::string("Réponse non prévue : répondez par htm, html ou txt."_w)},
        {"Extraire un sous-corpus, folder", 2, {}, {list, "..", x},
         handler([](Application& app) { app.form2().structure.smn_echant_Click(); }),
         std::string("Réponse non prévue : répondez par ARCHIVE_BRUT ou SORVEN_TT."_w)},
        // The statistics window.
        // The relevé panel, opened and validated: a cancel closes it as it came.
        {"Lexique, post-clitics", 3, {}, {"oui", x}, validate_releve("smn_lx"), o_n},
        {"micro-distribution, selection", 3, {}, {"20", "LOC=X", x}, validate_releve("smn_mic"), o_n},
        {"Segments répétés, compounds", 3, {}, {"5", "non", x}, menu(3, "smn_sgr"), o_n},
        {"Contextes droits, case", 3, {}, {list, "chat", "O", x}, menu(3, "smn_rcplt"), oui_non},
        {"Spécif pour coloration, colours", 3, {}, {"5", x}, menu(3, "smn_spc"),
         std::string("Réponse non prévue : répondez par 1, 2, 3 ou 4."_w)},
        {"Zone d'angulation, second zone", 3, {}, {"mot", "30", "2", x}, menu(3, "smn_zag"), o_n},
        {"Spécificités, reference", 3, [](CommandStops& t) { t.put("drive_d/m/REF.txt", "de\t4\r\n"); },
         {"file:d:/m/REF.txt", "partiel", x}, menu(3, "smn_sepc"),
         std::string("Réponse non prévue : répondez par T ou P."_w)},
        {"Jaccard, data", 3, {}, {"M", "formes", x}, menu(3, "smn_disja"),
         std::string("Réponse non prévue : répondez par F, L ou C."_w)},
    };
    for (const Slip& s : walks) check(s);
}

}  // namespace
