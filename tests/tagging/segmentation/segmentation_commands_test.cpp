#include <gtest/gtest.h>

#include "support/bytes.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;
using vd::testing::read_bytes;

namespace {

// The application started over a resource folder on drive c and the fixture corpus of tagged texts on
// drive d; the tagging window's "&Etablissement" commands chosen as the user chooses them.
class EtablissementCommands : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        copy_fixture("corpus_index/drive", "c");
        fs::create_directories(root_ / "d" / "CORPUS");
        copy_fixture("corpus_index/SORVEN_TT", "d/CORPUS/SORVEN_TT");
        copy_fixture("corpus_index/REPERTOIRE.txt", "d/CORPUS/REPERTOIRE.txt");
        drives_.map('c', root_ / "c");
        drives_.map('d', root_ / "d");
        start();
        ASSERT_EQ(press(app_->form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    }

    void choose(std::string_view entry) { ASSERT_TRUE(HeadlessApp::choose(app_->form2().window, entry)); }
};

TEST_F(EtablissementCommands, ReindexerIndexesTheChosenListAndHidesItsProgress) {
    // The mode a finished command leaves behind is no session.
    app_->form2().mode_revision = "automate_composes_1";
    dialogs_.choose_file("d:/CORPUS\\REPERTOIRE.txt");
    choose("smn_idx");

    // The box names the folder the index files went in.
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{std::string("Réindexé en 1 secondes\r\n"_w) +
                                                            written_in_folder(app_->form2().services.files,
                                                                              "d:/CORPUS/SORVEN_TT")});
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
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>(2, std::string("Liste invalide : ligne 2 (« ») : ligne vide, à ôter dans "_w) +
                                              shown_path(app_->form2().services.files, "d:/CORPUS/MAUVAISE.txt")));
    EXPECT_EQ(tree(), before);
}

}  // namespace
