// The upkeep commands of "&Dictionnaires", chosen in the tagging window's menu as a user would, with
// scripted dialogs, on a small resource folder laid out in a scratch folder; last, every command that
// writes dictionary lines handed lines that the loaders of the automatic pass refuse: none of them is
// written, each goes to LIGNES_REFUSEES.txt with the loader's message, and the dictionaries load
// afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/headless_app.h"
#include "platform/text.h"
#include "resource_folder_support.h"
#include "tagging/autotag/compound_table.h"
#include "tagging/autotag/dictionary_table.h"

namespace vd::testing {
namespace {

const std::string stamp = "20240102_030405";  // the fixed clock's time stamp
const std::string glued = "03:04:0503:04:05";  // its time of day, at the start and at the end

class UpkeepCommands : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        config_ = root_ / "config";

        kelmo_res = drive('c', true) / "KELMORAN" / "kelmo_res";
        fs::create_directories(root_ / "overlay");
        make_resource_folder(kelmo_res, root_ / "overlay");
        start();
        ASSERT_TRUE(choose(app_->form1().window, "smn_svn"));
    }

    fs::path res(const std::string& relative) const { return kelmo_res / relative; }
    std::string read(const fs::path& path) const { return read_bytes(path); }
    void put(const fs::path& path, std::string_view bytes) const { ASSERT_TRUE(vd::testing::write_bytes(path, bytes)); }
    // A file the user chooses, beside the resource folder.
    std::string input(const std::string& name, std::string_view bytes) const {
        const fs::path path = root_ / "corpus" / name;
        put(path, bytes);
        return path.string();
    }
    void menu(std::string_view entry) { ASSERT_TRUE(choose(app_->form2().window, entry)); }
    // The last box shown, empty when none was.
    std::string last_message() const { return dialogs_.messages().empty() ? "" : dialogs_.messages().back(); }
    // The line of a box that names `names` written in the folder `relative` of the resource folder.
    std::string written_in(const std::string& relative, const std::string& names) const {
        return "Fichiers \xE9" "crits dans " + res(relative).string() + " : " + names;
    }
    std::vector<std::string> writes_of(std::string_view entry) { return HeadlessApp::writes_of(app_->form2().window, entry); }
    std::vector<std::string> report_lines() {
        std::vector<std::string> lines;
        for (const DrawItem& item : app_->form2().window.control("Picture4").display_list())
            if (item.kind == DrawItem::Kind::text) lines.push_back(item.text);
        return lines;
    }

    fs::path kelmo_res, config_;
};

TEST_F(UpkeepCommands, WholeLineCommandsBackTheDictionaryUpFirstAndNeverOverAnEarlierBackup) {
    put(res("dico/sorven/4c.txt"), "chat,.SM:s\r\nchou,.SM:s\r\n");

    dialogs_.choose_file(input("LIGNES.txt", "chez,.P\r\nchat,.SF:s\r\n"));
    menu("smn_ilc");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chat,.SM:s\r\nchou,.SM:s\r\nchez,.P\r\n");
    EXPECT_EQ(read(res("dico/sorven_" + stamp + "/4c.txt")), "chat,.SM:s\r\nchou,.SM:s\r\n");
    EXPECT_EQ(read(res("dico/sorven_" + stamp + "/1a.txt")), "");
    EXPECT_EQ(read(res("dico/LIGNES_REFUSEES.txt")), "chat,.SF:s\r\n");
    EXPECT_TRUE(fs::is_directory(res("dico/sorven_fus")));
    EXPECT_EQ(report_lines(),
              (std::vector<std::string>{glued, std::string("1 ajout, avec 0 interprétation, à partir de 2propositions"_w)}));
    EXPECT_EQ(last_message(),
              "Termin\xE9\r\n" + written_in("dico", "sorven, sorven_" + stamp + ", LIGNES_REFUSEES.txt"));

    // A second run in the same second keeps the first backup.
    dialogs_.choose_file(input("RETRAITS.txt", "chez,.P\r\nchou,.SM:S\r\n"));
    menu("smn_spd");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chat,.SM:s\r\nchou,.SM:s\r\n");
    EXPECT_EQ(read(res("dico/sorven_" + stamp + "/4c.txt")), "chat,.SM:s\r\nchou,.SM:s\r\n");
    EXPECT_EQ(read(res("dico/sorven_" + stamp + "_2/4c.txt")), "chat,.SM:s\r\nchou,.SM:s\r\nchez,.P\r\n");
    EXPECT_EQ(read(res("dico/SUPPRESSIONS_2.txt")), "chez,.P\r\n");
    EXPECT_EQ(report_lines().back(), "1 suppression.");

    dialogs_.choose_file(input("LEMMES.txt", "chat_SM\r\n"));
    menu("smn_spl");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chou,.SM:s\r\n");
    EXPECT_TRUE(fs::exists(res("dico/sorven_" + stamp + "_3/4c.txt")));
    EXPECT_EQ(read(res("dico/SUPPRESSIONS_FAITES.txt")), "chat\r\n");
    EXPECT_EQ(read(res("dico/SIMPLIFICATIONS_FAITES.txt")), "");
    EXPECT_EQ(last_message(),
              std::string("Terminé. 1 suppression, 0 simplification.\r\n"_w) +
                  written_in("dico", "sorven, sorven_" + stamp + "_3, SUPPRESSIONS_FAITES.txt, SIMPLIFICATIONS_FAITES.txt"));
    // The same list again finds nothing to remove: nothing is backed up or written, the records of the
    // first run stay as they were, and the box says so.
    dialogs_.choose_file(input("LEMMES.txt", "chat_SM\r\n"));
    EXPECT_EQ(writes_of("smn_spl"), std::vector<std::string>{});
    EXPECT_EQ(last_message(),
              std::string("Terminé. 0 suppression, 0 simplification.\r\nLe dictionnaire n'a pas changé : rien n'a été écrit."_w));
    // Another removal writes its records beside the first run's, under one suffix.
    put(res("dico/sorven/4c.txt"), "chou,.SM:s/1x.SM:p\r\n");
    dialogs_.choose_file(input("LEMMES.txt", "chou_SM\r\n"));
    menu("smn_spl");
    EXPECT_EQ(read(res("dico/SUPPRESSIONS_FAITES.txt")), "chat\r\n");
    EXPECT_EQ(read(res("dico/SIMPLIFICATIONS_FAITES.txt")), "");
    EXPECT_EQ(read(res("dico/SUPPRESSIONS_FAITES_2.txt")), "");
    EXPECT_EQ(read(res("dico/SIMPLIFICATIONS_FAITES_2.txt")), "chou\r\n");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chou,1x.SM:p\r\n");

    // Without dico/sorven_2 the merge stops before anything is written.
    const auto before = tree();
    menu("smn_fusdic");
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(last_message(), "Erreur : fichier absent (fichier c:/KELMORAN/kelmo_res/dico/sorven_2/1a.txt)");
    touch(res("dico/sorven_2"), simple_bucket_names());
    put(res("dico/sorven_2/4c.txt"), "chou,.SF:s\r\nchez,.P\r\n");
    menu("smn_fusdic");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chou,1x.SM:p\r\nchez,.P\r\n");
    EXPECT_EQ(read(res("dico/COMPLEMENT_PBS.txt")), "chou,.SF:s\r\n");
    EXPECT_TRUE(fs::exists(res("dico/sorven_" + stamp + "_5/4c.txt")));
    EXPECT_EQ(last_message(),
              "Termin\xE9\r\n" + written_in("dico", "sorven, sorven_" + stamp + "_5, COMPLEMENT_PBS.txt"));
    // Merged again, the second dictionary adds nothing and its problems are those recorded already.
    EXPECT_EQ(writes_of("smn_fusdic"), std::vector<std::string>{});
    EXPECT_EQ(last_message(), std::string("Terminé\r\nLe dictionnaire n'a pas changé : rien n'a été écrit."_w));

    put(res("dico/sorven/5f.txt"), "finie,1r.V:yms/1r.V:yfs\r\n");
    dialogs_.choose_file(input("PARTICIPES.txt", "finir_V\r\n"));
    menu("smn_suppfl");
    EXPECT_EQ(read(res("dico/sorven/5f.txt")), "finie,1r.V:ym\r\n");
    EXPECT_EQ(read(res("dico/SUPPRESSIONS_1.txt")), "finie,1r.V:yms/1r.V:yfs\r\n");
    const auto lines = report_lines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{glued, "0 suppression.", "2 simplifications."}));
    EXPECT_EQ(last_message(),
              "Termin\xE9\r\n" + written_in("dico", "sorven, sorven_" + stamp + "_6, SUPPRESSIONS_1.txt"));
}

TEST_F(UpkeepCommands, CancelledDialogsAndMalformedInputsLeaveEverythingAsItWas) {
    put(res("dico/sorven/4c.txt"), "chat,.SM:s\r\n");
    const auto before = tree();
    for (const char* entry : {"smn_dcf", "smn_ilc", "smn_spd", "smn_spl", "smn_suppfl", "smn_cdc", "smn_extrafo"}) {
        SCOPED_TRACE(entry);
        dialogs_.choose_file_cancel();
        menu(entry);
        EXPECT_EQ(tree(), before);
    }
    for (const char* entry : {"smn_supcomp", "smn_extracat"}) {
        dialogs_.answer_cancel();
        menu(entry);
        EXPECT_EQ(tree(), before);
    }
    EXPECT_TRUE(dialogs_.messages().empty());

    put(res("dico/sorven/4f.txt"), "fins,9.SF:p\r\n");
    const std::string lemmes = input("LEMMES.txt", "fin_SF\r\n");
    const auto damaged = tree();
    dialogs_.choose_file(lemmes);
    menu("smn_spl");
    EXPECT_EQ(tree(), damaged);
}

// The deletion keeps the half it rewrites whole, byte for byte, in a stamped folder of svg that no
// later deletion replaces; a deletion that deletes nothing writes nothing and says so.
TEST_F(UpkeepCommands, DeletionOfCompoundLinesBacksTheHalfUpAndAWrongAnswerStopsIt) {
    put(res("dico/comp/amb/2a.txt"), "a priori,.R\r\n\r\nau cas,.R\r\n");
    dialogs_.answer("amb");
    dialogs_.choose_file(input("LISTE.txt", "a priori,.R\r\n\r\n"));
    menu("smn_supcomp");
    EXPECT_EQ(dialogs_.records()[0].text, "Ambigus ('amb') ou non-ambigus ('namb') ?");
    EXPECT_EQ(dialogs_.records()[0].default_answer, "amb");
    EXPECT_EQ(dialogs_.records()[1].text, "Fichier");
    EXPECT_EQ(read(res("dico/comp/amb/2a.txt")), "au cas,.R\r\n");
    const fs::path backup = res("dico/comp/svg/amb_" + stamp);
    EXPECT_EQ(read(backup / "2a.txt"), "a priori,.R\r\n\r\nau cas,.R\r\n");
    EXPECT_EQ(read(backup / "8t.txt"), "");
    EXPECT_EQ(last_message(), std::string("Terminé. 1 suppression pour 2 demandées.\r\n"_w) +
                                              written_in("dico/comp", "amb, svg/amb_" + stamp));
    EXPECT_EQ(app_->form2().dictionaries.composes.size(CompoundHalf::amb), 1u);
    EXPECT_FALSE(app_->ended());

    // The same list again deletes nothing: no backup, the first one left whole.
    dialogs_.answer("amb");
    dialogs_.choose_file(input("LISTE.txt", "a priori,.R\r\n\r\n"));
    EXPECT_EQ(writes_of("smn_supcomp"), std::vector<std::string>{});
    EXPECT_EQ(last_message(),
              std::string("Terminé. 0 suppression pour 2 demandées.\r\nLe dictionnaire des composés n'a pas changé : rien n'a été écrit."_w));
    // A later deletion keeps its own backup beside the first.
    dialogs_.answer("amb");
    dialogs_.choose_file(input("LISTE.txt", "au cas,.R\r\n"));
    menu("smn_supcomp");
    EXPECT_EQ(read(backup / "2a.txt"), "a priori,.R\r\n\r\nau cas,.R\r\n");
    EXPECT_EQ(read(res("dico/comp/svg/amb_" + stamp + "_2/2a.txt")), "au cas,.R\r\n");
    EXPECT_EQ(read(res("dico/comp/amb/2a.txt")), "");

    dialogs_.answer("ambigu");
    menu("smn_supcomp");
    EXPECT_EQ(last_message(), "Choix impossible : 'amb' ou 'namb'");
    EXPECT_EQ(dialogs_.pending_files(), 0u);
    EXPECT_FALSE(app_->ended());
    EXPECT_EQ(read(res("dico/comp/amb/2a.txt")), "");
}

TEST_F(UpkeepCommands, AmbiguousLinesLeaveAmbWithACopyOfItAndAControlFile) {
    put(res("dico/comp/amb/2a.txt"), "a priori,.R\r\nau cas,.R\r\n");
    const auto before = tree();
    menu("smn_pcan");  // AMBIGUS.txt is missing
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(last_message(), "Erreur : fichier absent (fichier c:/KELMORAN/kelmo_res/dico/comp/AMBIGUS.txt)");

    put(res("dico/comp/AMBIGUS.txt"), "au cas,.R\r\n");
    menu("smn_pcan");
    EXPECT_EQ(read(res("dico/comp/amb/2a.txt")), "a priori,.R");
    EXPECT_EQ(read(res("dico/comp/svg/amb_" + stamp + "/2a.txt")), "a priori,.R\r\nau cas,.R\r\n");
    EXPECT_EQ(read(res("dico/comp/CONTROLE.txt")), "au cas,.R\r\n");
    EXPECT_EQ(last_message(), "Termin\xE9\r\n" + written_in("dico/comp", "amb, svg/amb_" + stamp + ", CONTROLE.txt"));

    // Nothing left to move: CONTROLE.txt, amb and its backup stay as they were.
    EXPECT_EQ(writes_of("smn_pcan"), std::vector<std::string>{});
    EXPECT_EQ(last_message(),
              std::string("Terminé\r\nAucune ligne de AMBIGUS.txt n'est dans amb : rien n'a été écrit."_w));
    // Moved again later, its record goes beside the first.
    put(res("dico/comp/amb/2a.txt"), "a priori,.R\r\nau cas,.R\r\n");
    menu("smn_pcan");
    EXPECT_EQ(read(res("dico/comp/CONTROLE.txt")), "au cas,.R\r\n");
    EXPECT_EQ(read(res("dico/comp/CONTROLE_2.txt")), "au cas,.R\r\n");
    EXPECT_TRUE(fs::exists(res("dico/comp/svg/amb_" + stamp + "_2/2a.txt")));
}

TEST_F(UpkeepCommands, CorpusDictionariesStandBesideTheirFileAndAreBackedUpWhenExtended) {
    const std::string apports = input("APPORTS.txt", "chat,chat,SMS\r\npris,prendre,PSFP\r\n");
    dialogs_.choose_file(apports);
    menu("smn_dcf");
    const fs::path dico = root_ / "corpus" / "DICO_SORVEN";
    EXPECT_EQ(read(dico / "4c.txt"), "chat,.SM:s\r\n");
    EXPECT_EQ(read(dico / "4p.txt"), "pris,2endre.PSFP\r\n");
    EXPECT_TRUE(fs::exists(dico / "15t.txt"));
    EXPECT_EQ(read(dico / "apports_remarques.txt"), "");
    EXPECT_EQ(report_lines(), (std::vector<std::string>{glued, std::string("2 ajouts, avec 2 interprétations, à partir de 2propositions"_w)}));
    EXPECT_EQ(last_message(), "Termin\xE9\r\nFichiers \xE9" "crits dans " + (root_ / "corpus").string() +
                                              " : DICO_SORVEN, DICO_SORVEN/apports_remarques.txt");

    const std::string apports2 = input("APPORTS2.txt", "chats,chat,SMP\r\n");
    dialogs_.choose_file(apports2);
    menu("smn_dcf");
    EXPECT_EQ(read(dico / "5c.txt"), "chats,1.SM:p\r\n");
    EXPECT_EQ(read(root_ / "corpus" / ("DICO_SORVEN_" + stamp) / "4c.txt"), "chat,.SM:s\r\n");
    EXPECT_EQ(read(root_ / "corpus" / ("DICO_SORVEN_" + stamp) / "5c.txt"), "");
    // The remarks of the first run stay; this run's go beside them.
    EXPECT_TRUE(fs::exists(dico / "apports_remarques_2.txt"));
    // The same contributions again change nothing: no file is rewritten and no backup is made.
    dialogs_.choose_file(apports2);
    EXPECT_EQ(writes_of("smn_dcf"), std::vector<std::string>{});
    EXPECT_EQ(report_lines().back(), std::string("0 ajout, avec 0 interprétation, à partir de 1propositions"_w));
    EXPECT_FALSE(fs::exists(root_ / "corpus" / ("DICO_SORVEN_" + stamp + "_2")));
    EXPECT_EQ(last_message(),
              std::string("Terminé\r\nLe dictionnaire du corpus n'a pas changé : rien n'a été écrit."_w));

    const std::string sequences = input("SEQUENCES.txt", "pomme de terre,.SF:s\t2\r\nau cas,.R\t1\r\n");
    dialogs_.choose_file(sequences);
    menu("smn_cdc");
    const fs::path dicomp = root_ / "corpus" / "DICOMP_CORPUS";
    EXPECT_EQ(read(dicomp / "namb" / "3p.txt"), "pomme de terre,.SF:s\r\n");
    EXPECT_EQ(read(dicomp / "amb" / "2a.txt"), "au cas,.R\r\n");
    EXPECT_EQ(app_->form2().dossier_liste, (root_ / "corpus").string());
    EXPECT_EQ(app_->form2().dictionaries.composes.size(CompoundHalf::namb), 0u);
    // The same sequences again give the same corpus dictionary: nothing is rewritten or backed up.
    dialogs_.choose_file(sequences);
    EXPECT_EQ(writes_of("smn_cdc"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root_ / "corpus" / ("DICOMP_CORPUS_" + stamp)));
    EXPECT_EQ(last_message(),
              std::string("Terminé\r\nLe dictionnaire des composés du corpus n'a pas changé : rien n'a été écrit."_w));
    // Another file replaces it, the earlier one kept beside it.
    dialogs_.choose_file(input("SEQUENCES2.txt", "pomme de pin,.SF:s\t2\r\n"));
    menu("smn_cdc");
    EXPECT_EQ(read(root_ / "corpus" / ("DICOMP_CORPUS_" + stamp) / "namb" / "3p.txt"), "pomme de terre,.SF:s\r\n");
    EXPECT_EQ(read(root_ / "corpus" / ("DICOMP_CORPUS_" + stamp) / "amb" / "2a.txt"), "au cas,.R\r\n");
    EXPECT_EQ(read(dicomp / "namb" / "3p.txt"), "pomme de pin,.SF:s\r\n");
    EXPECT_EQ(read(dicomp / "amb" / "2a.txt"), "");
    EXPECT_EQ(last_message(), "Termin\xE9\r\nFichiers \xE9" "crits dans " + (root_ / "corpus").string() +
                                              " : DICOMP_CORPUS, DICOMP_CORPUS_" + stamp);
}

TEST_F(UpkeepCommands, ReportsAndExtractionsWriteTheirFilesIntoDico) {
    put(res("dico/sorven/4c.txt"), "cent,.B/.SM:s\r\nchat,.SM:s\r\n");
    put(res("dico/sorven/5c.txt"), "chats,1.SM:p\r\n");
    put(res("dico/comp/namb/2c.txt"), "chat noir,.SM:s\r\n");

    menu("smn_std");
    EXPECT_EQ(read(res("dico/STATISTIQUES_DICO_" + stamp + ".txt")),
              std::string("3 formes\r\n1 ambiguës\r\n3 lemmes\r\n0 A\r\n0 J\r\n0 N\r\n0 R\r\n0 SF\r\n2 SM\r\n0 V\r\n"_w));
    EXPECT_EQ(report_lines(), (std::vector<std::string>{"3 formes.", "3 lemmes."}));
    EXPECT_EQ(last_message(),
              "Termin\xE9\r\nFichier \xE9" "crit : " + res("dico/STATISTIQUES_DICO_" + stamp + ".txt").string());

    menu("smn_exlf");
    // The first analysis of cent has no inflection code: its category runs on to the ":" of the next.
    EXPECT_EQ(read(res("dico/EXTRAIT_" + stamp + ".txt")), "chat_SM\tchat/chats\r\ncent_B/.SM\tcent\r\n");
    menu("smn_catamb");
    EXPECT_EQ(read(res("dico/CATAMB_" + stamp + ".txt")), "cent_B#cent\r\n");
    EXPECT_EQ(report_lines().back(), std::string("Terminé en 1 secondes"_w));
    EXPECT_EQ(last_message(), "Termin\xE9\r\nFichier \xE9" "crit : " + res("dico/CATAMB_" + stamp + ".txt").string());

    dialogs_.answer("O");
    dialogs_.answer("SM");
    menu("smn_extracat");
    EXPECT_EQ(read(res("dico/EXTRAIT_S.txt")), "cent,.B/.SM:s\r\nchat,.SM:s\r\nchats,1.SM:p\r\nchat noir,.SM:s\r\n");
    EXPECT_EQ(last_message(),
              "Termin\xE9 en 1 secondes\r\nFichier \xE9" "crit : " + res("dico/EXTRAIT_S.txt").string());

    // A minute later: in the same second the name would be that of the first extraction (file names
    // ignore letter case).
    clock_.advance(std::chrono::seconds(60));
    dialogs_.choose_file(input("FORMES.txt", "chats\r\nchien\r\n"));
    menu("smn_extrafo");
    EXPECT_EQ(read(res("dico/extrait_20240102_030505.txt")), "chats\tchat_SM\r\n");
    EXPECT_FALSE(app_->form2().window.control("Picture4").visible());
    EXPECT_EQ(last_message(),
              "Termin\xE9\r\nFichier \xE9" "crit : " + res("dico/extrait_20240102_030505.txt").string());

    // "Composants" keeps the list it replaces beside it, and says what it wrote.
    put(res("utilitaires/COMPOSANTS.txt"), "avant\r\n");
    menu("smn_cps");
    EXPECT_EQ(read(res("utilitaires/COMPOSANTS.txt")), "noir\r\n");
    EXPECT_EQ(read(res("utilitaires/COMPOSANTS_20240102_030505.txt")), "avant\r\n");
    EXPECT_EQ(last_message(),
              "Termin\xE9\r\n" + written_in("utilitaires", "COMPOSANTS.txt, COMPOSANTS_20240102_030505.txt"));
    // Made again from dictionaries that have not changed, the list stands as it is.
    EXPECT_EQ(writes_of("smn_cps"), std::vector<std::string>{});
    EXPECT_EQ(last_message(),
              std::string("Terminé\r\nLa liste COMPOSANTS.txt n'a pas changé : rien n'a été écrit."_w));
    put(res("dico/comp/amb/2c.txt"), "chat blanc,.SM:s\r\n");
    menu("smn_cps");
    EXPECT_EQ(read(res("utilitaires/COMPOSANTS.txt")), "noir\r\nblanc\r\n");
    EXPECT_EQ(read(res("utilitaires/COMPOSANTS_20240102_030505.txt")), "avant\r\n");
    EXPECT_EQ(read(res("utilitaires/COMPOSANTS_20240102_030505_2.txt")), "noir\r\n");

    // Without the setting the check says which key to set and writes nothing.
    const std::string liste = input("LEMMES.txt", "chat_SM\tchat/chats\r\ncent_B\tcent\r\n");
    const auto before = tree();
    menu("smn_lmsocc");
    EXPECT_EQ(tree(), before);
    EXPECT_NE(last_message().find("fichier_filtrage"), std::string::npos);
    put(root_ / "FILTRAGE.txt", "chat\t0\r\ncent\t2\r\n");
    put(config_ / "virdalon" / "settings.txt", "fichier_filtrage = " + (root_ / "FILTRAGE.txt").string() + "\n");
    dialogs_.choose_file(liste);
    menu("smn_lmsocc");
    EXPECT_EQ(dialogs_.records().end()[-2].text, "Localiser le fichier liste");
    EXPECT_EQ(read(root_ / "corpus" / "LEMMES_LEMMES_ORPHELINS.txt"), "chat_SM\r\n");
    EXPECT_EQ(last_message(),
              "Termin\xE9\r\nFichier \xE9" "crit : " + (root_ / "corpus" / "LEMMES_LEMMES_ORPHELINS.txt").string());
}

// --- Lines the loaders refuse

struct Refusal {
    std::string line;
    std::string message;
};

// The lines of LIGNES_REFUSEES.txt for `refusals`, in order.
std::string refused_text(const std::vector<Refusal>& refusals) {
    std::string text;
    for (const Refusal& r : refusals) text += r.line + "\t" + r.message + "\r\n";
    return text;
}

// Lines of the simple-form dictionary that its loader refuses, one of each fault.
const std::string sign_in_form(R"(blanc, "<", ">", "=" ou guillemet dans la forme)");
const std::string sign_in_analysis(R"(caractère de contrôle, blanc, "<", ">", "=" ou guillemet dans l'analyse)"_w);

std::vector<Refusal> bad_dictionary_lines() {
    const std::string no_dot("analyse sans point"_w);
    return {
        {"zorglub,SM", no_dot},
        {std::string("é,"_w), no_dot},
        {"chat,.SM:s/", no_dot},
        {"zorg\x01lub,.SM", std::string("caractère de contrôle dans la forme"_w)},
        {"chats,9.SM:p", "coupe plus longue que la forme"},
        {"chiens", "ligne de dictionnaire sans virgule"},
        // What a tag cannot carry: a TAB breaks every later indexing, a blank cuts the lemma, ">" ends
        // the tag, "=" and a quote are how attributes are written.
        {"ch at,.SM", sign_in_form},
        {"cha<t,.SM", sign_in_form},
        {"chat\",.SM", sign_in_form},
        {"zorglub,.SM\t:s", sign_in_analysis},
        {"zorglub,.S M", sign_in_analysis},
        {"zorglub,.SM:s/>.J", sign_in_analysis},
        {"zorglub,.SM=x", sign_in_analysis},
        {"zorglub,\".SM", sign_in_analysis},
        {"zorglub,<.SM", sign_in_analysis},
        {"zorglub,.SM:s\x01", sign_in_analysis},
    };
}

std::string lines_of(const std::vector<Refusal>& refusals) {
    std::string text;
    for (const Refusal& r : refusals) text += r.line + "\r\n";
    return text;
}

// The dictionaries of the resource folder `kelmo_res` on drive c as the automatic pass loads them; the
// compound loader also reads amb, which the pass leaves aside.
void expect_the_pass_loads(const FileSystem& files, const fs::path& kelmo_res) {
    DictionaryTable simple;
    EXPECT_NO_THROW(simple.load(files, "c"));
    CompoundTable compounds;
    EXPECT_NO_THROW(compounds.load(files, "c"));
    for (const auto [n, c] : compound_buckets()) {
        const std::string path = compound_bucket_path((kelmo_res / "dico" / "comp" / "amb").string(), n, c);
        std::vector<std::string_view> lines;
        const std::string text = files.read_file(path);
        split_lines(text, lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].empty()) {
                EXPECT_NO_THROW(compounds.add_line(lines[i], path, static_cast<long>(i + 1)));
            }
        }
    }
}

TEST_F(UpkeepCommands, ReadyLinesAndASecondDictionaryAddOnlyWhatTheLoaderReads) {
    const std::vector<Refusal> bad = bad_dictionary_lines();
    dialogs_.choose_file(input("LIGNES.txt", lines_of(bad) + "chez,.P\r\n"));
    menu("smn_ilc");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chez,.P\r\n");
    EXPECT_EQ(read(res("dico/LIGNES_REFUSEES.txt")), refused_text(bad));
    expect_the_pass_loads(app_->form2().services.files, kelmo_res);

    touch(res("dico/sorven_2"), simple_bucket_names());
    put(res("dico/sorven_2/4c.txt"), lines_of(bad) + "chou,.SM:s\r\n");
    menu("smn_fusdic");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chez,.P\r\nchou,.SM:s\r\n");
    EXPECT_EQ(read(res("dico/LIGNES_REFUSEES.txt")), refused_text(bad));
    EXPECT_EQ(read(res("dico/COMPLEMENT_PBS.txt")), "");
    expect_the_pass_loads(app_->form2().services.files, kelmo_res);
}

// A dictionary that holds such lines already (written by hand, or by an earlier version) loses them to
// LIGNES_REFUSEES.txt at its next rewrite; the backup keeps them.
TEST_F(UpkeepCommands, LinesTheDictionaryHoldsAlreadyAreTakenOutAtItsNextRewrite) {
    const std::vector<Refusal> bad = bad_dictionary_lines();
    const std::string held = "chou,.SM:s\r\n" + lines_of(bad) + "chez,.P\r\n";
    struct Run {
        std::string_view entry;
        std::string list;
    };
    const Run runs[] = {{"smn_ilc", ""}, {"smn_spd", "chez,.P\r\n"}, {"smn_fusdic", ""}};
    touch(res("dico/sorven_2"), simple_bucket_names());
    for (const Run& run : runs) {
        SCOPED_TRACE(run.entry);
        put(res("dico/sorven/4c.txt"), held);
        if (run.entry != "smn_fusdic") dialogs_.choose_file(input("LISTE.txt", run.list));
        menu(run.entry);
        EXPECT_EQ(read(res("dico/sorven/4c.txt")), run.entry == "smn_spd" ? "chou,.SM:s\r\n" : "chou,.SM:s\r\nchez,.P\r\n");
        EXPECT_EQ(read(res("dico/LIGNES_REFUSEES.txt")), refused_text(bad));
        expect_the_pass_loads(app_->form2().services.files, kelmo_res);
    }
    EXPECT_EQ(read(res("dico/sorven_20240102_030405/4c.txt")), held);

    // The removals by lemma read every analysis: a damaged one stops them before anything is written.
    put(res("dico/sorven/4c.txt"), held);
    dialogs_.choose_file(input("LEMMES.txt", "chou_SM\r\n"));
    ASSERT_TRUE(choose(app_->form2().window, "smn_spl"));
    EXPECT_EQ(last_message(),
              "Erreur : analyse sans point (fichier c:/KELMORAN/kelmo_res/dico/sorven/4c.txt, ligne 2)");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), held);
}

TEST_F(UpkeepCommands, ContributionsWhoseDictionaryLineTheLoaderRefusesAreLeftOut) {
    const std::vector<Refusal> bad = {
        {"zorglub,zorg/lub,SMS", std::string("analyse sans point"_w)},   // "3/lub.SM:s": a "/" in the lemma
        {"zorglub,zorglub,J/x", std::string("analyse sans point"_w)},    // ".J:/x": a "/" in the code
        {"zorg\x01lub,zorglub,SMS", std::string("caractère de contrôle dans la forme"_w)},
        {"zorg<lub,zorglub,SMS", sign_in_form},
        {"zorglub,zorg lub,SMS", sign_in_analysis},   // "3 lub.SM:s"
        {"zorglub,zorglub,S\tMS", sign_in_analysis},
        {"zorglub,zorg\x01lub,SMS", sign_in_analysis},
        {"zorglub,zorg=lub,SMS", sign_in_analysis},
    };
    // A line of the dictionary that the loader refuses goes too, after the contributions.
    put(res("dico/sorven/5c.txt"), "chats,9.SM:p\r\n");
    const std::string apports = input("APPORTS.txt", lines_of(bad) + "chat,chat,SMS\r\n");
    dialogs_.choose_file(apports);
    menu("smn_ifs");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chat,.SM:s\r\n");
    EXPECT_EQ(read(res("dico/sorven/5c.txt")), "");
    EXPECT_EQ(read(res("dico/LIGNES_REFUSEES.txt")),
              refused_text(bad) + "chats,9.SM:p\tcoupe plus longue que la forme\r\n");
    expect_the_pass_loads(app_->form2().services.files, kelmo_res);

    dialogs_.choose_file(apports);
    menu("smn_dcf");
    const fs::path corpus = root_ / "corpus" / "DICO_SORVEN";
    EXPECT_EQ(read(corpus / "4c.txt"), "chat,.SM:s\r\n");
    EXPECT_EQ(read(corpus / "LIGNES_REFUSEES.txt"), refused_text(bad));
}

TEST_F(UpkeepCommands, CompoundLinesTheLoaderRefusesAreNeverWritten) {
    const std::string separator(R"(ligne de composé contenant "/" ou "|")"_w);
    const std::vector<Refusal> bad = {
        {"un/deux trois,.SM:s", separator},
        {"pomme de,terre|x.SF", separator},
        {"pomme\x01 de,.SF", std::string("caractère de contrôle dans la séquence"_w)},
        {"pomme <de,.SF", std::string(R"("<", ">", "=" ou guillemet dans la séquence)"_w)},
        {"pomme de=,.SF", std::string(R"("<", ">", "=" ou guillemet dans la séquence)"_w)},
        {"pomme de,pomme\x02" "de.SF", sign_in_analysis},  // a TAB ends the line before its code
        {"pomme de,pomme\"de.SF", sign_in_analysis},
        {"pomme de,.S F", sign_in_analysis},
        {"pomme de,.SF:s>", sign_in_analysis},
    };
    std::string sequences;
    for (const Refusal& r : bad) sequences += r.line + "\t2\r\n";
    sequences += "pomme de terre,.SF:s\t2\r\n";
    const std::string held_bad = "a/b c,.R";
    put(res("dico/comp/amb/3a.txt"), held_bad + "\r\n");

    dialogs_.choose_file(input("SEQUENCES.txt", sequences));
    menu("smn_icp");
    EXPECT_EQ(read(res("dico/comp/namb/3p.txt")), "pomme de terre,.SF:s\r\n");
    EXPECT_EQ(read(res("dico/comp/amb/3a.txt")), "");
    EXPECT_EQ(read(res("dico/comp/LIGNES_REFUSEES.txt")), refused_text({{held_bad, separator}}) + refused_text(bad));
    expect_the_pass_loads(app_->form2().services.files, kelmo_res);

    dialogs_.choose_file(input("SEQUENCES.txt", sequences));
    menu("smn_cdc");
    const fs::path corpus = root_ / "corpus" / "DICOMP_CORPUS";
    EXPECT_EQ(read(corpus / "namb" / "3p.txt"), "pomme de terre,.SF:s\r\n");
    EXPECT_EQ(read(corpus / "LIGNES_REFUSEES.txt"), refused_text(bad));

    // The two commands that rewrite a half take out the lines it holds already, each run's refusals
    // written beside the earlier ones.
    put(res("dico/comp/AMBIGUS.txt"), "");
    const std::string first_refusals = read(res("dico/comp/LIGNES_REFUSEES.txt"));
    for (const auto& [entry, record] : {std::pair{"smn_pcan", "LIGNES_REFUSEES_2.txt"}, {"smn_supcomp", "LIGNES_REFUSEES_3.txt"}}) {
        SCOPED_TRACE(entry);
        put(res("dico/comp/amb/3a.txt"), held_bad + "\r\nau cas de,.R\r\n");
        if (std::string_view(entry) == "smn_supcomp") {
            dialogs_.answer("amb");
            dialogs_.choose_file(input("LISTE.txt", ""));
        }
        menu(entry);
        EXPECT_EQ(read(res("dico/comp/amb/3a.txt")).substr(0, 11), "au cas de,.");
        EXPECT_EQ(read(res("dico/comp") / record), refused_text({{held_bad, separator}}));
        EXPECT_EQ(read(res("dico/comp/LIGNES_REFUSEES.txt")), first_refusals);
        expect_the_pass_loads(app_->form2().services.files, kelmo_res);
    }
}

}  // namespace
}  // namespace vd::testing
