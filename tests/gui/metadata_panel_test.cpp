// The metadata panel of "&Ouvrir" as the front end draws it, with a screenshot in the build folder.

#include "exploration/index/index_builder.h"
#include "gui/desktop.h"
#include "gui_fixture.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>

#include <fstream>
#include <string>
#include <vector>

using namespace vd;
using vd::testing::when_dialog;
using vd::testing::write_bytes;

namespace {

namespace fs = std::filesystem;

TEST(MetadataPanel, OpeningAnIndexShowsOneRowPerNameBesideNoCriterion) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "KELMORAN/kelmo_res");
    // The corpus has a single text, F. The same name F.txt stands in each per-text folder, in
    // LISTE.txt and in the names given to the index builder.
    const fs::path tt = root / "corpus/SORVEN_TT";
    write_bytes(tt / "NB_PARTITIONS/F.txt", "1\r\n");
    write_bytes(tt / "TEXTE_ETIQ/F.txt",
                "<---------->\r\n<VRDN_ATTR JOURNAL=La_Gazette DATE=2001-05-01 TITRE=Un >\r\n<M k=1 f=chat >chat\r\n");
    write_bytes(tt / "LEXINDEX/F.txt", "<---------->\r\n<M f=chat >\t1\t\"\"\"\r\n");
    write_bytes(tt / "TEXTE_NU/F.txt", "<---------->\r\nchat\r\n");
    write_bytes(root / "corpus/LISTE.txt", "F\r\n");
    DriveTable drives;
    drives.map('c', root);
    const std::vector<std::string> names{"F"};
    // The index has to be on disk before the menu command runs. It is written beside LISTE.txt,
    // the file picked in the dialog below.
    build_exploration_index(FileSystem(drives), {(root / "corpus").string(), names},
                            (root / "corpus/LISTE_VRDN_INDEX").string(), true);

    Desktop desktop(drives, Settings());
    ASSERT_EQ(desktop.start(), Outcome::completed);
    WindowView& home = *desktop.front_end().view("Form1");
    // Registered before the trigger, so that the handler is waiting when the command opens its
    // dialog. An ASSERT in here leaves only the lambda, not the test.
    when_dialog([&](QWidget* w) {
        auto* box = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(box, nullptr);
        auto* name = box->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString((root / "corpus/LISTE.txt").string()));
        // QFileDialog::accept is a protected slot, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(box, "accept");
    });
    home.action_of(*home.model().find_menu("smn_op"))->trigger();

    const Window& w = home.model();
    ASSERT_TRUE(w.get(*w.find("NIVEAU_DIA")).visible);
    // The header line of TEXTE_ETIQ/F.txt carries three names, JOURNAL, DATE and TITRE, hence rows
    // 1 to 3 shown and row 4 hidden.
    for (int row = 1; row <= 3; ++row) {
        QWidget* option = home.widget_of(*w.find("PART_CRIT_OPT", row));
        ASSERT_NE(option, nullptr);
        // isVisibleTo asks about the row relative to its panel, whatever the state of the windows
        // above the panel.
        EXPECT_TRUE(option->isVisibleTo(home.widget_of(*w.find("NIVEAU_DIA"))));
    }
    EXPECT_FALSE(home.widget_of(*w.find("PART_CRIT_OPT", 4))->isVisibleTo(home.widget_of(*w.find("NIVEAU_DIA"))));
    const QImage image = vd::testing::screenshot(home, "NIVEAU_DIA");
    EXPECT_GT(vd::testing::distinct_colors(image), 3);
    EXPECT_EQ(desktop.front_end().harness_failure(), "");
}

}  // namespace
