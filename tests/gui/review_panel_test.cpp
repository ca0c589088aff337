// The review panels as the front end draws them: the frame of the presentation choice after
// "Levée simples ambigus", then a case with its coloured reading columns, red pivots, check boxes and
// scroll bar. Screenshots go to the build folder.

#include "gui_fixture.h"
#include "platform/headless_services.h"
#include "shell/application.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

using namespace vd;

namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the review corpus on drive d, so that a session can write there
// without touching the fixtures. The services are a member, so they outlive the Application that
// each test builds from them as a local.
class ReviewPanelView : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = vd::testing::scratch_folder();
        const fs::path review = fs::path(VIRDALON_FIXTURES) / "corpus_review";
        fs::create_directories(root_ / "KELMORAN" / "kelmo_res");
        fs::create_directories(root_ / "C" / "SORVEN_TT");
        fs::copy(review / "REPERTOIRE.txt", root_ / "C" / "REPERTOIRE.txt");
        // Without the recursive option only the files directly in the folder are copied. "textes"
        // and "rapports" are merged into the same folder, so a file name present in both would
        // make the second copy throw.
        fs::copy(review / "textes", root_ / "C" / "SORVEN_TT");
        fs::copy(review / "rapports", root_ / "C" / "SORVEN_TT");
        fs::copy(review / "AVANT_AUTOMATE_SIMPLES", root_ / "C" / "SORVEN_TT" / "AVANT_AUTOMATE_SIMPLES");
        headless_.drives.map('d', root_);
    }

    QImage screenshot(WindowView& view, const char* name) { return vd::testing::screenshot(view, name); }

    fs::path root_;
    HeadlessServices headless_;
};

// Counts exact matches only: blended pixels at the edges of letters are left out, so the
// thresholds in the tests are lower bounds on solid colour.
int pixels_of(const QImage& image, QRgb color) {
    int count = 0;
    // In this format pixel() returns an opaque value, which can be compared directly with what
    // qRgb gives.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) count += rgb.pixel(x, y) == color;
    return count;
}

TEST_F(ReviewPanelView, TheChoiceFrameThenACaseWithItsColumns) {
    Application app(headless_.make());
    ASSERT_EQ(app.start(), Outcome::completed);
    const auto windows = app.windows();
    FrontEnd front(app.dispatcher(), {windows.begin(), windows.end()}, vd::testing::test_scale);
    Form2& form = app.form2();
    front.run_input([&] { form.window.show(); });
    // The answer is queued before the command that asks for the file.
    headless_.dialogs.choose_file("d:/C/REPERTOIRE.txt");
    front.run_input([&] { form.window.user_choose(*form.window.find_menu("smn_lev")); });
    ASSERT_TRUE(form.session_open);
    WindowView& view = *front.view("Form2");
    ASSERT_TRUE(view.widget_of(*form.window.find("AF3"))->isVisible());
    screenshot(view, "Form2-review-choice");

    // The case "la" as "PROCHAIN CAS" presents it, given five readings and 41 occurrences to show
    // every column and the scroll bar.
    front.run_input([&] {
        // The table is changed before the clicks that present the case, so that the panel is
        // filled from the enlarged data. The key lists five readings separated by slashes, and 23
        // positions are appended to those of the fixture.
        ReviewTable& t = form.review.table;
        t.cles_cas[0] = "<M f=la l=1e.P:fs/0.SM/0.A/0.B/1e.D:fs >";
        for (int i = 0; i < 23; ++i) t.positions_cas[0] += "-4";
        form.window.user_click(*form.window.find("AF3O1", 1));
        form.window.user_click(*form.window.find("AF3VAL"));
        form.window.user_click(*form.window.find("B_CX"));
        form.window.user_click(*form.window.find("BCheck2", 2));
    });
    ASSERT_EQ(form.review.session.nb_occurrences_cas(), 41u);
    const QImage image = screenshot(view, "Form2-review-case");
    EXPECT_TRUE(view.widget_of(*form.window.find("B_VSC3"))->isVisible());
    // With 41 occurrences the rows are numbered 0 to 40, so this is the last one.
    EXPECT_TRUE(view.widget_of(*form.window.find("BCheck2", 40))->isVisible());
    EXPECT_TRUE(view.widget_of(*form.window.find("BCheck5", 40))->isVisible());
    // The rows of the pane stand 211 twips apart, as the rows of boxes beside them.
    auto* pane = qobject_cast<QTextEdit*>(view.widget_of(*form.window.find("B_RTB")));
    ASSERT_NE(pane, nullptr);
    // At 15 twips to the pixel, 211 twips make 14.07, which agrees with the 14 expected. The block
    // before the last is the one measured.
    EXPECT_EQ(pane->document()->lastBlock().previous().blockFormat().lineHeight(), 14.0);
    // Five colours, as many as the readings in the key; each must cover more than 1000 pixels.
    for (const QRgb column : {qRgb(255, 0, 0), qRgb(0, 192, 192), qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 192, 0)})
        EXPECT_GT(pixels_of(image, column), 1000);
    EXPECT_EQ(front.harness_failure(), "");
}

// Takes the other choice of the frame, AF3O1 at index 0 instead of 1, which leads to the lemma
// rows rather than to a single case.
TEST_F(ReviewPanelView, TheLemmaRowsOfThePriorityChoice) {
    Application app(headless_.make());
    ASSERT_EQ(app.start(), Outcome::completed);
    const auto windows = app.windows();
    FrontEnd front(app.dispatcher(), {windows.begin(), windows.end()}, vd::testing::test_scale);
    Form2& form = app.form2();
    front.run_input([&] { form.window.show(); });
    headless_.dialogs.choose_file("d:/C/REPERTOIRE.txt");
    // The four actions form one input and build on each other: the frame must be open before its
    // option is chosen and confirmed, and the rows must exist before one is ticked.
    front.run_input([&] {
        form.window.user_choose(*form.window.find_menu("smn_lev"));
        form.window.user_click(*form.window.find("AF3O1", 0));
        form.window.user_click(*form.window.find("AF3VAL"));
        form.window.user_click(*form.window.find("BCheck6", 2));
    });
    ASSERT_EQ(form.mode_revision, "levcon_s1x");
    WindowView& view = *front.view("Form2");
    const QImage image = screenshot(view, "Form2-review-lemmas");
    // Rows 0 to 6 show, seven in all; row 7 must exist as a widget but stay hidden.
    EXPECT_TRUE(view.widget_of(*form.window.find("BCheck6", 6))->isVisible());
    EXPECT_FALSE(view.widget_of(*form.window.find("BCheck6", 7))->isVisible());
    EXPECT_GT(pixels_of(image, qRgb(255, 128, 0)), 300);
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
