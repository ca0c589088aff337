/*
 * Runs the automatic tagging command as a user would, from the window's menu, on copies of the
 * fixture resources and corpus. The tests prepare the disk, open the tagging window, queue an
 * answer for the file dialog and then choose smn_aup; the answer has to be queued first because
 * the dialog is met while the command runs. Results are read from the messages gathered in
 * dialogs_, the display lists of the pictures, the fields of form2 and the files on disk. A
 * refused, cancelled or failed command must leave the texts unchanged and the application running.
 */
#include "tagging/autotag/automatic_pass_command.h"

#include "support/headless_app.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/shown_path.h"

using namespace vd;
using namespace vd::testing;

namespace {

const fs::path fixtures = VIRDALON_FIXTURES;

class AutomaticPassCommandTest : public HeadlessApp {
protected:
    // Drive c with the fixture resource folder, and a corpus folder holding the fixture's tagged texts.
    void SetUp() override {
        HeadlessApp::SetUp();
        const fs::path resources = drive('c', true) / "KELMORAN" / "kelmo_res";
        fs::copy(fixtures / "kelmo_res_autotag", resources, fs::copy_options::recursive);
        // The fixture holds just the buckets its words need. The pass fails on a missing bucket
        // file, so the rest of the 15 by 20 grid is filled with empty ones.
        for (std::int32_t length = 1; length <= 15; ++length)
            for (std::int32_t letter = 1; letter <= 20; ++letter) {
                const fs::path bucket = resources / "dico" / "sorven" / FICHIER_SEAU(length, letter);
                if (!fs::exists(bucket)) std::ofstream(bucket, std::ios::binary);
            }
        corpus_ = root_ / "corpus";
        fs::create_directories(corpus_);
        fs::copy(fixtures / "corpus_autotag" / "SORVEN_TT", corpus_ / "SORVEN_TT", fs::copy_options::recursive);
        fs::copy(fixtures / "corpus_autotag" / "REPERTOIRE.txt", corpus_ / "REPERTOIRE.txt");
    }

    // The texts printed in a picture box, in order.
    static std::vector<std::string> printed(Window& window, std::string_view name) {
        std::vector<std::string> texts;
        // Boxes and other drawing items are skipped, and hidden controls can be read too, since
        // nothing here looks at visibility.
        for (const DrawItem& item : window.control(name).display_list())
            if (item.kind == DrawItem::Kind::text) texts.push_back(item.text);
        return texts;
    }

    // Starts the application and brings the tagging window forward, as F2 in the home window does.
    Application& start_in_tagging_window() {
        Application& app = start();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return a reference.
        EXPECT_EQ(press(app.form1().window, "F2"), Window::KeyOutcome::menu_chosen);
        return app;
    }

    // The folder holding the list, with the tagged texts one level below in SORVEN_TT.
    fs::path corpus_;
};

}  // namespace

TEST_F(AutomaticPassCommandTest, TagsTheChosenListAndPrintsTheSummary) {
    Application& app = start_in_tagging_window();
    Window& window = app.form2().window;
    std::vector<double> bar_widths;
    // The progress bar is redrawn during the command and hidden by its end, so its widths have to
    // be collected as each picture change is announced. Changes to other controls or other
    // properties are passed over.
    window.add_observer([&](const Change& c) {
        if (c.target != Change::Target::control || c.property != Property::picture) return;
        if (window.control_name(c.id) != "A_BARRE") return;
        for (const DrawItem& item : window.ref(c.id).display_list())
            if (item.kind == DrawItem::Kind::filled_box) bar_widths.push_back(item.x2);
    });
    dialogs_.choose_file((corpus_ / "REPERTOIRE.txt").string());
    ASSERT_TRUE(choose(window, "smn_aup"));

    // The box names SORVEN_TT, where the texts, the reports and the backup went.
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{std::string("Terminé !\r\n"_w) +
                                                            written_in_folder(app.form2().services.files,
                                                                              (corpus_ / "SORVEN_TT").string())});
    for (const char* name : {"texte1.txt", "texte2.txt", "#INDEX_ms.txt", "#INDEX_LEMMES.txt", "#F_ETAT.txt"}) {
        SCOPED_TRACE(name);
        // Compared byte for byte with the stored results, so encoding and line ends count.
        EXPECT_EQ(disk_content(corpus_ / "SORVEN_TT" / name), disk_content(fixtures / "corpus_autotag" / "expected" / name));
    }
    // An array of views first: clang 14 crashes on a container initialized straight from "..."_w literals.
    constexpr std::string_view summary_lines[] = {
        "Phase d'étiquetage automatique terminée en 1 secondes"_w,
        "      26 cas reconnus.",
        "      dont 15 étiquetages univoques"_w,
        "      et 11 étiquetages pluriels. "_w,
        "      4 formes non identifiées."_w,
        "        7 identifications, 1 simplification",
        "sur 10 cas soumis. ",
    };
    const std::vector<std::string> summary(std::begin(summary_lines), std::end(summary_lines));
    // Seven texts are printed, though pass_summary gives these lines as six strings: the last one
    // joins the identifications and the submitted cases with a line break. The figures hang
    // together, 15 single and 11 multiple taggings making the 26 recognised cases.
    EXPECT_EQ(printed(window, "Picture4"), summary);
    EXPECT_EQ(printed(window, "A_BARRE2"), std::vector<std::string>{std::string("Levée d'ambiguïtés par le contexte."_w)});
    // One width for each of the two texts: 3366 is half of the full 6732.
    EXPECT_EQ(bar_widths, (std::vector<double>{3366, 6732}));
    EXPECT_TRUE(window.control("ONGLET_A").visible());
    EXPECT_TRUE(window.control("Picture4").visible());
    EXPECT_FALSE(window.control("A_BARRE").visible());
    EXPECT_FALSE(window.control("A_BARRE2").visible());
    // The form keeps the folder of the chosen list, not SORVEN_TT, and the text names without
    // their extension.
    EXPECT_EQ(app.form2().dossier_liste, corpus_.string());
    EXPECT_EQ(app.form2().tab_liste, (std::vector<std::string>{"texte1", "texte2"}));
    EXPECT_EQ(app.form2().automatic_pass.nb_etiquetages_univoques, 15);

    // A second run in the same session reports its own counts only, below the first summary.
    dialogs_.choose_file((corpus_ / "REPERTOIRE.txt").string());
    ASSERT_TRUE(choose(window, "smn_aup"));
    // The first run already tagged what the dictionary knows, so a count other than zero would
    // mean that the totals carried over.
    EXPECT_EQ(app.form2().automatic_pass.nb_etiquetages_univoques, 0);
    const std::vector<std::string> both = printed(window, "Picture4");
    ASSERT_EQ(both.size(), 14u);
    // The second summary fills places 7 to 13, so 8 is its count of recognised cases and 13 its
    // last line. That line says 3 because the first run settled 7 of its 10 submitted cases.
    EXPECT_EQ(both[8], "      0 cas reconnu.");
    EXPECT_EQ(both[13], "sur 3 cas soumis. ");
}

TEST_F(AutomaticPassCommandTest, MissingTaggedTextsStopTheCommand) {
    fs::remove_all(corpus_ / "SORVEN_TT");
    Application& app = start_in_tagging_window();
    // Taken once the window is open, so that whatever starting up writes is not held against the
    // command.
    const auto before = tree();
    dialogs_.choose_file((corpus_ / "REPERTOIRE.txt").string());
    choose(app.form2().window, "smn_aup");
    // What is missing is named, and what makes it: the dictionaries are not in question.
    const std::string shown = shown_path(app.form2().services.files, (corpus_ / "SORVEN_TT").string());
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{std::string("Le corpus n'est pas segmenté (dossier "_w) +
                                       shown + std::string(" absent). Lancez d'abord « Segmentation » (menu « Etablissement »)."_w)});
    EXPECT_FALSE(app.ended());
    EXPECT_EQ(tree(), before);
}

TEST_F(AutomaticPassCommandTest, CancelledChoiceAndSessionInProgressDoNothing) {
    Application& app = start_in_tagging_window();
    const auto before = tree();
    dialogs_.choose_file_cancel();
    // The menu entry counts as chosen even though the cancelled dialog leaves the command nothing
    // to do.
    ASSERT_TRUE(choose(app.form2().window, "smn_aup"));
    EXPECT_TRUE(dialogs_.messages().empty());

    // A mode left behind by a finished command blocks nothing; an open session does.
    app.form2().mode_revision = "automate_composes_1";
    dialogs_.choose_file_cancel();
    ASSERT_TRUE(choose(app.form2().window, "smn_aup"));
    EXPECT_TRUE(dialogs_.messages().empty());
    app.form2().session_open = true;
    // No dialog answer is queued this time: the refusal is expected before any file is asked for.
    ASSERT_TRUE(choose(app.form2().window, "smn_aup"));
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{"Une session est en cours : terminez-la avant de lancer une autre commande."});
    // One comparison covers all three attempts, as the tree was taken before the first.
    EXPECT_EQ(tree(), before);
    EXPECT_FALSE(app.ended());
}

TEST_F(AutomaticPassCommandTest, AFailureIsShownAndTheApplicationGoesOn) {
    // Removed from the copy on drive c, so the shared fixture stays whole for the other tests.
    fs::remove(root_ / "drive_c" / "KELMORAN" / "kelmo_res" / "utilitaires" / "prenom.txt");
    Application& app = start_in_tagging_window();
    dialogs_.choose_file((corpus_ / "REPERTOIRE.txt").string());
    choose(app.form2().window, "smn_aup");
    // Fatal, because the next lines read the first message and there must be one.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(dialogs_.messages()[0].starts_with("Erreur : fichier absent")) << dialogs_.messages()[0];
    // The file name is looked for anywhere in the message, which leaves the form of the path
    // before it open.
    EXPECT_NE(dialogs_.messages()[0].find("prenom.txt"), std::string::npos);
    EXPECT_FALSE(app.ended());
    // The text still equals its fixture, so the failure came without any new tagging reaching it.
    EXPECT_EQ(disk_content(corpus_ / "SORVEN_TT" / "texte1.txt"),
              disk_content(fixtures / "corpus_autotag" / "SORVEN_TT" / "texte1.txt"));
}
