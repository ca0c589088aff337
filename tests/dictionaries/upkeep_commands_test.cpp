// The upkeep commands of "&Dictionnaires", chosen in the tagging window's menu as a user would, with
// scripted dialogs, on a small resource folder laid out in a scratch folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/headless_app.h"
#include "platform/text.h"
#include "resource_folder_support.h"

namespace vd::testing {
namespace {

const std::string stamp = "20240102_030405";  // the fixed clock's time stamp
const std::string glued = "03:04:0503:04:05";  // its time of day, at the start and at the end

class UpkeepCommands : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        config_ = root_ / "config";

        kelmo_res_ = drive('c', true) / "KELMORAN" / "kelmo_res";
        fs::create_directories(root_ / "overlay");
        make_resource_folder(kelmo_res_, root_ / "overlay");
        start();
        ASSERT_TRUE(choose(app_->form1().window, "smn_svn"));
    }

    fs::path res(const std::string& relative) const { return kelmo_res_ / relative; }
    std::string read(const fs::path& path) const { return file_bytes(path); }
    void put(const fs::path& path, std::string_view bytes) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file the user chooses, beside the resource folder.
    std::string input(const std::string& name, std::string_view bytes) const {
        const fs::path path = root_ / "corpus" / name;
        put(path, bytes);
        return path.string();
    }
    void menu(std::string_view entry) { ASSERT_TRUE(choose(app_->form2().window, entry)); }
    std::vector<std::string> report_lines() {
        std::vector<std::string> lines;
        for (const DrawItem& item : app_->form2().window.control("Picture4").display_list())
            if (item.kind == DrawItem::Kind::text) lines.push_back(item.text);
        return lines;
    }

    fs::path kelmo_res_, config_;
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
              (std::vector<std::string>{glued, std::string("1 ajouts, avec 0 interprétations, à partir de 2propositions"_w)}));

    // A second run in the same second keeps the first backup.
    dialogs_.choose_file(input("RETRAITS.txt", "chez,.P\r\nchou,.SM:S\r\n"));
    menu("smn_spd");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chat,.SM:s\r\nchou,.SM:s\r\n");
    EXPECT_EQ(read(res("dico/sorven_" + stamp + "/4c.txt")), "chat,.SM:s\r\nchou,.SM:s\r\n");
    EXPECT_EQ(read(res("dico/sorven_" + stamp + "_2/4c.txt")), "chat,.SM:s\r\nchou,.SM:s\r\nchez,.P\r\n");
    EXPECT_EQ(read(res("dico/SUPPRESSIONS_2.txt")), "chez,.P\r\n");
    EXPECT_EQ(report_lines().back(), "1 suppressions.");

    dialogs_.choose_file(input("LEMMES.txt", "chat_SM\r\n"));
    menu("smn_spl");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chou,.SM:s\r\n");
    EXPECT_TRUE(fs::exists(res("dico/sorven_" + stamp + "_3/4c.txt")));
    EXPECT_EQ(read(res("dico/SUPPRESSIONS_FAITES.txt")), "chat\r\n");
    EXPECT_EQ(read(res("dico/SIMPLIFICATIONS_FAITES.txt")), "");
    EXPECT_EQ(dialogs_.messages().back(), std::string("Terminé. 1 suppressions, 0 simplifications."_w));

    // Without dico/sorven_2 the merge stops before anything is written.
    const auto before = tree();
    menu("smn_fusdic");
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(dialogs_.messages().back(), "Erreur : fichier absent (fichier c:/KELMORAN/kelmo_res/dico/sorven_2/1a.txt)");
    touch(res("dico/sorven_2"), simple_bucket_names());
    put(res("dico/sorven_2/4c.txt"), "chou,.SF:s\r\nchez,.P\r\n");
    menu("smn_fusdic");
    EXPECT_EQ(read(res("dico/sorven/4c.txt")), "chou,.SM:s\r\nchez,.P\r\n");
    EXPECT_EQ(read(res("dico/COMPLEMENT_PBS.txt")), "chou,.SF:s\r\n");
    EXPECT_TRUE(fs::exists(res("dico/sorven_" + stamp + "_4/4c.txt")));
    EXPECT_EQ(dialogs_.messages().back(), std::string("Terminé"_w));

    put(res("dico/sorven/5f.txt"), "finie,1r.V:yms/1r.V:yfs\r\n");
    dialogs_.choose_file(input("PARTICIPES.txt", "finir_V\r\n"));
    menu("smn_suppfl");
    EXPECT_EQ(read(res("dico/sorven/5f.txt")), "finie,1r.V:ym\r\n");
    EXPECT_EQ(read(res("dico/SUPPRESSIONS_1.txt")), "finie,1r.V:yms/1r.V:yfs\r\n");
    const auto lines = report_lines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{glued, "0 suppressions.", "2 simplifications."}));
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

    const std::string bad = input("LIGNES.txt", "chez,.P\r\nchez\r\n");
    const auto with_input = tree();
    dialogs_.choose_file(bad);
    menu("smn_ilc");
    EXPECT_EQ(tree(), with_input);
    EXPECT_EQ(dialogs_.messages().back(), "Erreur : ligne de dictionnaire sans virgule (fichier " + bad + ", ligne 2)");

    put(res("dico/sorven/4f.txt"), "fins,9.SF:p\r\n");
    const auto damaged = tree();
    dialogs_.choose_file(input("LEMMES.txt", "fin_SF\r\n"));
    menu("smn_spl");
    EXPECT_EQ(tree().size(), damaged.size() + 1);  // the list only
    EXPECT_FALSE(fs::exists(res("dico/sorven_" + stamp)));
}

TEST_F(UpkeepCommands, DeletionOfCompoundLinesBacksTheHalfUpAndAWrongAnswerEndsTheApplication) {
    put(res("dico/comp/amb/2a.txt"), "a priori,.R\r\n\r\nau cas,.R\r\n");
    dialogs_.answer("amb");
    dialogs_.choose_file(input("LISTE.txt", "a priori,.R\r\n\r\n"));
    menu("smn_supcomp");
    EXPECT_EQ(dialogs_.records()[0].text, "Ambigus ('amb') ou non-ambigus ('namb') ?");
    EXPECT_EQ(dialogs_.records()[0].default_answer, "amb");
    EXPECT_EQ(dialogs_.records()[1].text, "Fichier");
    EXPECT_EQ(read(res("dico/comp/amb/2a.txt")), "au cas,.R\r\n");
    EXPECT_EQ(read(res("dico/comp/svg/amb/2a.txt")), "a priori,.R\r\n\r\nau cas,.R\r\n");
    EXPECT_TRUE(fs::is_directory(res("dico/comp/svg/namb")));
    EXPECT_EQ(dialogs_.messages().back(), std::string("Terminé. 1 suppressions pour 2 demandées."_w));
    EXPECT_EQ(app_->form2().dictionaries.composes.size(CompoundHalf::amb), 1u);
    EXPECT_FALSE(app_->ended());

    dialogs_.answer("AMB");
    menu("smn_supcomp");
    EXPECT_EQ(dialogs_.messages().back(), "Choixi mpossible : 'amb' ou 'namb'");
    EXPECT_TRUE(app_->ended());
}

TEST_F(UpkeepCommands, AmbiguousLinesLeaveAmbWithACopyOfItAndAControlFile) {
    put(res("dico/comp/amb/2a.txt"), "a priori,.R\r\nau cas,.R\r\n");
    const auto before = tree();
    menu("smn_pcan");  // AMBIGUS.txt is missing
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(dialogs_.messages().back(), "Erreur : fichier absent (fichier c:/KELMORAN/kelmo_res/dico/comp/AMBIGUS.txt)");

    // The backup of an earlier deletion in svg/amb stays; this command keeps amb beside it.
    put(res("dico/comp/svg/amb/2a.txt"), "avant la suppression,.R\r\n");
    put(res("dico/comp/AMBIGUS.txt"), "au cas,.R\r\n");
    menu("smn_pcan");
    EXPECT_EQ(read(res("dico/comp/amb/2a.txt")), "a priori,.R");
    EXPECT_EQ(read(res("dico/comp/svg/amb/2a.txt")), "avant la suppression,.R\r\n");
    EXPECT_EQ(read(res("dico/comp/svg/amb_" + stamp + "/2a.txt")), "a priori,.R\r\nau cas,.R\r\n");
    EXPECT_EQ(read(res("dico/comp/CONTROLE.txt")), "au cas,.R\r\n");
    EXPECT_EQ(dialogs_.messages().back(), std::string("Terminé"_w));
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

    dialogs_.choose_file(input("APPORTS2.txt", "chats,chat,SMP\r\n"));
    menu("smn_dcf");
    EXPECT_EQ(read(dico / "5c.txt"), "chats,1.SM:p\r\n");
    EXPECT_EQ(read(root_ / "corpus" / ("DICO_SORVEN_" + stamp) / "4c.txt"), "chat,.SM:s\r\n");
    EXPECT_EQ(read(root_ / "corpus" / ("DICO_SORVEN_" + stamp) / "5c.txt"), "");

    const std::string sequences = input("SEQUENCES.txt", "pomme de terre,.SF:s\t2\r\nau cas,.R\t1\r\n");
    dialogs_.choose_file(sequences);
    menu("smn_cdc");
    const fs::path dicomp = root_ / "corpus" / "DICOMP_CORPUS";
    EXPECT_EQ(read(dicomp / "namb" / "3p.txt"), "pomme de terre,.SF:s\r\n");
    EXPECT_EQ(read(dicomp / "amb" / "2a.txt"), "au cas,.R\r\n");
    EXPECT_EQ(app_->form2().dossier_liste, (root_ / "corpus").string());
    EXPECT_EQ(app_->form2().dictionaries.composes.size(CompoundHalf::namb), 0u);
    dialogs_.choose_file(sequences);
    menu("smn_cdc");
    EXPECT_EQ(read(root_ / "corpus" / ("DICOMP_CORPUS_" + stamp) / "namb" / "3p.txt"), "pomme de terre,.SF:s\r\n");
    EXPECT_EQ(read(dicomp / "namb" / "3p.txt"), "pomme de terre,.SF:s\r\n");
}

TEST_F(UpkeepCommands, ReportsAndExtractionsWriteTheirFilesIntoDico) {
    put(res("dico/sorven/4c.txt"), "cent,.B/.SM:s\r\nchat,.SM:s\r\n");
    put(res("dico/sorven/5c.txt"), "chats,1.SM:p\r\n");
    put(res("dico/comp/namb/2c.txt"), "chat noir,.SM:s\r\n");

    menu("smn_std");
    EXPECT_EQ(read(res("dico/STATISTIQUES_DICO_" + stamp + ".txt")),
              std::string("3 formes\r\n1 ambiguës\r\n3 lemmes\r\n0 A\r\n0 J\r\n0 N\r\n0 R\r\n0 SF\r\n2 SM\r\n0 V\r\n"_w));
    EXPECT_EQ(report_lines(), (std::vector<std::string>{"3 formes.", "3 lemmes."}));

    menu("smn_exlf");
    // The first analysis of cent has no inflection code: its category runs on to the ":" of the next.
    EXPECT_EQ(read(res("dico/EXTRAIT_" + stamp + ".txt")), "chat_SM\tchat/chats\r\ncent_B/.SM\tcent\r\n");
    menu("smn_catamb");
    EXPECT_EQ(read(res("dico/CATAMB_" + stamp + ".txt")), "cent_B#cent\r\n");
    EXPECT_EQ(report_lines().back(), std::string("Terminé en 1 secondes"_w));

    dialogs_.answer("O");
    dialogs_.answer("SM");
    menu("smn_extracat");
    EXPECT_EQ(read(res("dico/EXTRAIT_S.txt")), "cent,.B/.SM:s\r\nchat,.SM:s\r\nchats,1.SM:p\r\nchat noir,.SM:s\r\n");
    EXPECT_EQ(dialogs_.messages().back(), std::string("Terminé en 1 secondes"_w));

    // A minute later: in the same second the name would be that of the first extraction (file names
    // ignore letter case).
    clock_.advance(std::chrono::seconds(60));
    dialogs_.choose_file(input("FORMES.txt", "chats\r\nchien\r\n"));
    menu("smn_extrafo");
    EXPECT_EQ(read(res("dico/extrait_20240102_030505.txt")), "chats\tchat_SM\r\n");
    EXPECT_FALSE(app_->form2().window.control("Picture4").visible());

    menu("smn_cps");
    EXPECT_EQ(read(res("utilitaires/COMPOSANTS.txt")), "noir\r\n");

    // Without the setting the check says which key to set and writes nothing.
    const std::string liste = input("LEMMES.txt", "chat_SM\tchat/chats\r\ncent_B\tcent\r\n");
    const auto before = tree();
    menu("smn_lmsocc");
    EXPECT_EQ(tree(), before);
    EXPECT_NE(dialogs_.messages().back().find("fichier_filtrage"), std::string::npos);
    put(root_ / "FILTRAGE.txt", "chat\t0\r\ncent\t2\r\n");
    put(config_ / "virdalon" / "settings.txt", "fichier_filtrage = " + (root_ / "FILTRAGE.txt").string() + "\n");
    dialogs_.choose_file(liste);
    menu("smn_lmsocc");
    EXPECT_EQ(dialogs_.records().back().text, "Localiser le fichier liste");
    EXPECT_EQ(read(root_ / "corpus" / "LEMMES_LEMMES_ORPHELINS.txt"), "chat_SM\r\n");
}

}  // namespace
}  // namespace vd::testing
