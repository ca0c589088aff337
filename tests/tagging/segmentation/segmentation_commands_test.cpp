#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"
#include "shell/application.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The application started over a resource folder on drive c and the fixture corpus of tagged texts on
// drive d; the tagging window's "&Etablissement" commands chosen as the user chooses them.
class EtablissementCommands : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        const fs::path fixture = fs::path(VIRDALON_FIXTURES) / "corpus_index";
        fs::create_directories(root_ / "d" / "CORPUS");
        fs::copy(fixture / "drive", root_ / "c", fs::copy_options::recursive);
        fs::copy(fixture / "SORVEN_TT", root_ / "d" / "CORPUS" / "SORVEN_TT");
        fs::copy(fixture / "REPERTOIRE.txt", root_ / "d" / "CORPUS" / "REPERTOIRE.txt");
        drives_.map('c', root_ / "c");
        drives_.map('d', root_ / "d");
        files_ = std::make_unique<FileSystem>(drives_);
        services_ = std::make_unique<Services>(Services{*files_, dialogs_, clock_, clipboard_, processes_});
        app_ = std::make_unique<Application>(*services_);
        app_->start();
        Window& home = app_->form1().window;
        app_->run([&] { ASSERT_EQ(home.user_key(*parse_shortcut("F2")), Window::KeyOutcome::menu_chosen); });
    }

    void choose(std::string_view entry) {
        Window& w = app_->form2().window;
        app_->run([&] { ASSERT_TRUE(w.user_choose(*w.find_menu(entry))); });
    }

    std::set<std::string> tree() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root_)) out.insert(e.path().string());
        return out;
    }

    fs::path root_;
    DriveTable drives_;
    ScriptedDialogs dialogs_;
    FixedClock clock_;
    MemoryClipboard clipboard_;
    RecordingProcessStarter processes_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Application> app_;
};

TEST_F(EtablissementCommands, ReindexerIndexesTheChosenListAndHidesItsProgress) {
    // The mode a finished command leaves behind is no session.
    app_->form2().mode_revision = "automate_composes_1";
    dialogs_.choose_file("d:/CORPUS\\REPERTOIRE.txt");
    choose("smn_idx");

    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{std::string("Réindexé en 1 secondes"_w)});
    EXPECT_EQ(dialogs_.records()[0].text, std::string("Localiser le répertoire"_w));
    const Form2& form = app_->form2();
    EXPECT_EQ(form.dossier_liste, "d:/CORPUS");
    EXPECT_EQ(form.tab_liste, (std::vector<std::string>{"RECUEIL", "SANS_ENTETE"}));
    EXPECT_EQ(read_bytes(root_ / "d" / "CORPUS" / "SORVEN_TT" / "NB_PARTITIONS" / "RECUEIL.txt"), "19\r\n0\r\n8");

    // The boxes it drew in stand in the disambiguation panel, hidden again; the status box keeps
    // the name of the last file.
    Window& w = app_->form2().window;
    const ControlRef bar = w.control("A_BARRE"), status = w.control("A_BARRE2");
    EXPECT_EQ(bar.parent(), w.control("ONGLET_A").id());
    EXPECT_FALSE(bar.visible());
    EXPECT_FALSE(status.visible());
    ASSERT_EQ(bar.display_list().size(), 1u);
    EXPECT_EQ(bar.display_list()[0].x2, 6732);
    ASSERT_EQ(status.display_list().size(), 1u);
    EXPECT_EQ(status.display_list()[0].text, "Segmentation. Fichier2 de 2");
}

// While a review or identification session is open, neither command asks for a list (an unanswered
// dialog would fail the test) nor writes anything.
TEST_F(EtablissementCommands, RefusedWhileASessionIsOpen) {
    app_->form2().session_open = true;
    const auto before = tree();
    for (const char* entry : {"smn_idx", "smn_seg"}) {
        SCOPED_TRACE(entry);
        choose(entry);
    }
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>(2, "Une session est en cours : terminez-la avant de lancer une autre commande."));
    EXPECT_EQ(dialogs_.records().size(), 2u);
    EXPECT_EQ(tree(), before);
}

TEST_F(EtablissementCommands, ACancelledOrRefusedListStopsTheCommand) {
    std::ofstream(root_ / "d" / "CORPUS" / "MAUVAISE.txt", std::ios::binary) << "RECUEIL\r\n\r\nSANS_ENTETE\r\n";
    const auto before = tree();
    for (const char* entry : {"smn_idx", "smn_seg"}) {
        SCOPED_TRACE(entry);
        dialogs_.choose_file_cancel();
        choose(entry);
        dialogs_.choose_file("d:/CORPUS/MAUVAISE.txt");
        choose(entry);
    }
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>(2, "Liste invalide : ligne 2 ()"));
    EXPECT_EQ(tree(), before);
}

}  // namespace
