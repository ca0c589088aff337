// The pictures of the README's tutorial: the road of tests/e2e/demo_road walked on a copy of the demo
// corpus through the front end on the offscreen platform, one picture of the real window a step, saved
// as <screenshots>/tutorial/NN_step.png (scripts/update-tutorial-pictures.sh copies them to
// docs/tutorial/). Each picture is checked to show what its step is about, so a step that stops
// showing its panel fails here before a stale picture reaches the README.

#include "gui/front_end.h"
#include "gui_fixture.h"
#include "platform/headless_services.h"
#include "shell/application.h"

#include <QScrollBar>
#include <QTextEdit>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

using namespace vd;

namespace {

namespace fs = std::filesystem;

const fs::path source_root = fs::path(VIRDALON_FIXTURES).parent_path().parent_path();

// One application over the work folder's drives, shown by a front end; the interrupted review and
// "Indexer" end the application, and a new Session plays the user's restart.
struct Session {
    explicit Session(const fs::path& root) {
        headless.drives.map('c', root / "c");
        headless.drives.map('d', root / "d");
        app = std::make_unique<Application>(headless.make());
        std::vector<Window*> windows;
        for (Window* w : app->windows()) windows.push_back(w);
        front = std::make_unique<FrontEnd>(app->dispatcher(), windows, vd::testing::test_scale);
        front->start([this] { return app->start(); });
    }
    ~Session() {
        front.reset();
        app.reset();
    }

    Window& form(int n) { return n == 1 ? app->form1().window : n == 2 ? app->form2().window : app->form3().window; }
    void choose(int n, std::string_view menu_name) {
        Window& w = form(n);
        const auto id = w.find_menu(menu_name);
        ASSERT_TRUE(id.has_value()) << menu_name;
        front->run_input([&] { EXPECT_TRUE(w.user_choose(*id)) << menu_name; });
        front->sync();
    }
    void click(int n, std::string_view control, int index = -1) {
        Window& w = form(n);
        const auto id = w.find(control, index);
        ASSERT_TRUE(id.has_value()) << control;
        front->run_input([&] { EXPECT_TRUE(w.user_click(*id)) << control; });
        front->sync();
    }
    void type(int n, std::string_view control, std::string_view text, int index = -1) {
        Window& w = form(n);
        const auto id = w.find(control, index);
        ASSERT_TRUE(id.has_value()) << control;
        front->run_input([&] { EXPECT_TRUE(w.user_type(*id, text)) << control; });
        front->sync();
    }
    // The picture of the window, whole; it must show more than a blank frame.
    QImage picture(int n, const std::string& file) {
        front->sync();
        WindowView* view = front->view(form(n).name());
        EXPECT_NE(view, nullptr);
        if (!view) return {};
        const QImage image = vd::testing::screenshot(*view, "tutorial/" + file);
        EXPECT_GT(vd::testing::distinct_colors(image), 4) << file;
        return image;
    }
    bool visible(int n, std::string_view control, int index = -1) {
        const auto id = form(n).find(control, index);
        return id && form(n).ref(*id).visible();
    }
    std::string last_message() const {
        const auto messages = headless.dialogs.messages();
        return messages.empty() ? std::string() : messages.back();
    }

    HeadlessServices headless;
    std::unique_ptr<Application> app;
    std::unique_ptr<FrontEnd> front;
};

// Runs the last program the windows started (facmap) and waits for its end.
int run_last_start(const RecordingProcessStarter& processes) {
    if (processes.starts().empty()) return -1;
    auto last = processes.starts().back();
    std::vector<std::string> words{last.program};
    words.insert(words.end(), last.arguments.begin(), last.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, last.program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool starts_with(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }

// The work folder of the road: the resource folders of the end-to-end road, a copy of the demo
// corpus with its items, and facmap under the name the workbench starts.
void prepare_work_folder(const fs::path& root) {
    const fs::path resources = root / "c" / "KELMORAN" / "kelmo_res";
    const auto copy = [](const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    };
    copy(source_root / "tests" / "fixtures" / "kelmo_res", resources);
    copy(source_root / "tests" / "fixtures" / "kelmo_res_autotag", resources);
    copy(source_root / "tests" / "fixtures" / "corpus_stats" / "drive" / "KELMORAN" / "kelmo_res", resources);
    copy(source_root / "demo", root / "d" / "DEMO");
    fs::copy(source_root / "tests" / "e2e" / "demo_road" / "items_30.txt", root / "d" / "DEMO" / "items_30.txt");
    fs::create_directories(root / "c" / "KELMORAN" / "facmap");
    fs::copy(VIRDALON_FACMAP, root / "c" / "KELMORAN" / "facmap" / "facmap.exe");
}

TEST(DemoRoadPictures, EveryStepOfTheTutorial) {
    const fs::path root = vd::testing::scratch_folder();
    prepare_work_folder(root);
    {
        Session s(root);
        ASSERT_TRUE(s.form(1).visible());

        s.choose(1, "smn_svn");
        s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
        s.choose(2, "smn_seg");
        EXPECT_TRUE(starts_with(s.last_message(), "Segment")) << s.last_message();
        s.picture(2, "01_segmentation");

        s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
        s.choose(2, "smn_aup");
        EXPECT_TRUE(starts_with(s.last_message(), "Termin")) << s.last_message();
        s.picture(2, "02_automatic_pass");

        // A review case: the cases by type of ambiguity, the first one on screen; then the session
        // interrupted and saved, which ends the application.
        s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
        s.choose(2, "smn_lev");
        // The choice of the cases' order stands beside the pass's summary, which stays up.
        EXPECT_TRUE(s.visible(2, "Picture4"));
        vd::testing::screenshot(*s.front->view("Form2"), "Form2_review_choice_after_pass");
        s.click(2, "AF3O1", 1);
        s.click(2, "AF3VAL");
        s.click(2, "B_CX");
        ASSERT_TRUE(s.visible(2, "B_CONC")) << s.last_message();
        s.picture(2, "03_review");
        s.headless.dialogs.answer("O");
        s.click(2, "B_CONC");
        EXPECT_TRUE(s.front->ended());
    }
    {
        // The per-text index files again from the tagged texts ("Réindexer"), then the index, from the
        // home window of a new start ("Indexer" ends the application too).
        Session s(root);
        s.choose(1, "smn_svn");
        s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
        s.choose(2, "smn_idx");
        EXPECT_TRUE(starts_with(s.last_message(), "R")) << s.last_message();
        s.choose(2, "smn_xpl");
        s.headless.dialogs.answer("N");
        s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
        s.choose(1, "smn_idx");
        EXPECT_TRUE(starts_with(s.last_message(), "Indexation")) << s.last_message();
        EXPECT_TRUE(s.front->ended());
    }

    Session s(root);
    s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
    s.choose(1, "smn_op");
    ASSERT_TRUE(s.visible(1, "NIVEAU_DIA"));
    s.click(1, "PART_CRIT_CK2", 2);
    s.click(1, "PART_CRIT_OPT", 1);
    s.picture(1, "04_open");
    s.click(1, "NIVEAU_VAL_NEW");
    EXPECT_FALSE(s.visible(1, "NIVEAU_DIA"));

    s.choose(1, "smn_rq");
    s.type(1, "CFP_simple", "yeux");
    s.picture(1, "05_query");
    s.click(1, "CFP_valide");
    EXPECT_NE(s.form(1).control("CF_info").text().find("47 occurrence(s)"), std::string::npos);
    s.picture(1, "06_concordance");

    // A line of the concordance opens its text at that occurrence, far down the text: the pane
    // brings it up with the line that follows it, and the text's frames end inside the window.
    {
        Window& home = s.form(1);
        const std::size_t line = home.control("CFA_conc", 0).text().find("levés , l' oreille"_w);
        ASSERT_NE(line, std::string::npos);
        const ControlId pane = *home.find("CFA_conc", 0);
        s.front->run_input([&] {
            home.ref(pane).select(line, 0);
            EXPECT_TRUE(home.user_mouse(pane, EventKind::mouse_up, mouse_buttons::left, 0, 200, 300));
        });
        s.front->sync();
        ASSERT_TRUE(s.visible(1, "RTB_TX"));
        WindowView& view = *s.front->view("Form1");
        auto* text = static_cast<QTextEdit*>(view.widget_of(*home.find("RTB_TX")));
        EXPECT_GT(text->verticalScrollBar()->value(), 0);
        const QRect occurrence = text->cursorRect();
        EXPECT_GE(occurrence.top(), 0);
        EXPECT_LE(occurrence.bottom() + occurrence.height(), text->viewport()->height());
        vd::testing::screenshot(view, "Form1_full_text_far_down");
    }

    s.choose(1, "smn_stt");
    ASSERT_TRUE(s.form(3).visible());
    s.headless.dialogs.answer("O");
    s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
    s.choose(3, "smn_lx");
    s.click(3, "CO1_O1_L1");
    EXPECT_TRUE(starts_with(s.last_message(), "Lexique")) << s.last_message();
    s.picture(3, "07_lexicon");

    for (const char* answer : {"2", "3"}) s.headless.dialogs.answer(answer);
    s.headless.dialogs.choose_file("d:/DEMO/items_30.txt");
    s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
    s.headless.dialogs.answer("AUTEUR");
    s.choose(3, "smn_mac");
    s.picture(3, "08_macro_distribution");
    s.click(3, "CO1_O1_L1");
    EXPECT_TRUE(starts_with(s.last_message(), "Termin")) << s.last_message();
    EXPECT_TRUE(fs::exists(root / "d" / "DEMO" / "AFC_MACRO" / "240102_0304" / "MACRO_BRUT.txt"));

    s.headless.dialogs.choose_file("d:/DEMO/AFC_MACRO/240102_0304/MACRO_BRUT.txt");
    s.choose(3, "smn_afc");
    ASSERT_EQ(run_last_start(s.headless.processes), 0);
    s.picture(3, "09_afc");
    s.click(3, "CO1_O3_L1");
    ASSERT_TRUE(s.visible(3, "CO1_O3_P1"));
    s.picture(3, "10_afc_finalisation");

    s.choose(3, "smn_p2");
    s.click(3, "PARAG_CK", 0);
    s.click(3, "PARAG_CK", 1);
    s.click(3, "PARAG_CK", 2);
    s.click(3, "PARAG_CK", 5);
    s.type(3, "PARAG_AX", "1", 0);
    s.type(3, "PARAG_AX", "2", 1);
    s.picture(3, "11_projection");
    s.headless.dialogs.choose_file("d:/DEMO/AFC_MACRO/240102_0304/MACRO_BRUT/corco.txt");
    s.headless.dialogs.choose_file("d:/DEMO/AFC_MACRO/240102_0304/MACRO_BRUT/corli.txt");
    s.click(3, "BOP_L1");
    EXPECT_TRUE(fs::exists(root / "d" / "DEMO" / "AFC_MACRO" / "240102_0304" / "MACRO_BRUT" / "coli_PROJ12.txt"));

    s.choose(3, "smn_v2");
    s.click(3, "O2_FPC_OPT", 0);
    s.headless.dialogs.choose_file("d:/DEMO/AFC_MACRO/240102_0304/MACRO_BRUT/coli_PROJ12.txt");
    s.click(3, "PARAP_VAL_2");
    EXPECT_EQ(s.form(3).control("DO2_O2_O1_L1", 1).caption(), "Flaubert ");
    EXPECT_TRUE(s.form(3).control("DO2_O2_O1_L1", 38).visible());
    s.picture(3, "12_two_factor_map");
    EXPECT_EQ(s.front->harness_failure(), "");
}

// Counts, each time the progress bar's widget paints, the columns of its middle row painted in the
// bar's blue, from a grab of the widget (the grab paints it once more, which the guard lets through).
struct BarWatcher : QObject {
    explicit BarWatcher(QWidget* bar) : bar_(bar) { bar_->installEventFilter(this); }
    ~BarWatcher() override { bar_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || grabbing_) return false;
        grabbing_ = true;
        const QImage image = bar_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        grabbing_ = false;
        int blue = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, image.height() / 2));
            blue += c.blue() > 150 && c.red() < 60 && c.green() < 60;
        }
        widths.push_back(blue);
        return false;
    }
    std::vector<int> widths;

private:
    QWidget* bar_;
    bool grabbing_ = false;
};

// "Passe automatique" on the twelve texts of the demo corpus draws its bar a text at a time; the
// front end must paint each step while the command runs, not only its end.
TEST(DemoRoadProgress, TheBarOfTheAutomaticPassAdvancesWhileItRuns) {
    const fs::path root = vd::testing::scratch_folder();
    prepare_work_folder(root);
    Session s(root);
    s.choose(1, "smn_svn");
    s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
    s.choose(2, "smn_seg");
    ASSERT_TRUE(starts_with(s.last_message(), "Segment")) << s.last_message();

    QWidget* bar = s.front->view("Form2")->widget_of(*s.form(2).find("A_BARRE"));
    ASSERT_NE(bar, nullptr);
    BarWatcher watcher(bar);
    s.headless.dialogs.choose_file("d:/DEMO/REPERTOIRE.txt");
    s.choose(2, "smn_aup");
    ASSERT_TRUE(starts_with(s.last_message(), "Termin")) << s.last_message();

    // The widths painted while the dictionary pass ran: from the first text's twelfth (the bar that
    // the segmentation left full may show first) up to the full bar of the twelfth text.
    const int full = vd::testing::test_scale.px(6732);
    std::vector<int> growing;
    for (int width : watcher.widths) {
        if (growing.empty()) {
            if (width > 0 && width <= full / 12 + 2) growing.push_back(width);
            continue;
        }
        if (width < growing.back()) break;  // the context pass clears the bar
        if (width > growing.back()) growing.push_back(width);
    }
    const std::string seen = ::testing::PrintToString(watcher.widths);
    ASSERT_FALSE(growing.empty()) << "widths painted: " << seen;
    EXPECT_GE(growing.size(), 10u) << "widths painted: " << seen;
    EXPECT_NEAR(growing.back(), full, 2) << "widths painted: " << seen;
}

}  // namespace
