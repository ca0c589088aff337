/*
 * Drives the whole application without a screen and checks what its three windows share: start-up,
 * menu states, window switching, quitting, closing and the display of errors. A test maps drives,
 * starts the application, queues scripted answers where a question is expected, then acts on a
 * window and reads back the outcome, the dialogs and the visible windows. Answers must be queued
 * before the action that asks for them. Tests that loop over rows reset the fixture's members
 * themselves, because the framework prepares the fixture once per test. Several tests also compare
 * the scratch folder before and after, to prove that nothing was written.
 */
#include "platform/failure.h"
#include "platform/text.h"
#include "support/headless_app.h"

#include <string_view>

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view missing_folder_message =
    "Le dossier 'kelmo_res' est absent. Copiez-le sur un lecteur interne, svp. Puis relancez l'application.\r\n"
    "Depuis le dossier des sources, la commande 'make run' (ou 'make resources') le construit.";
// Shared by the quitting tests and the compound review tests, where it has to be told apart from
// the save question.
constexpr std::string_view quit_prompt = "Voulez-vous interrompre la session (O/N) ?";

using StartUp = HeadlessApp;

// The lowest letter from C on that holds the folder wins, whatever order the drives were mapped
// in: with z mapped before c, the answer is c. Folders on a and b do not count.
TEST_F(StartUp, TheResourceFolderIsLookedForFromCToZ) {
    struct Row {
        const char* name;
        // With false the drive exists but lacks the folder, so the search has to go past it to the
        // next letter.
        std::vector<std::pair<char, bool>> drives;  // letter, holds the folder
        const char* found;                          // "" when none
    };
    const std::vector<Row> rows = {
        {"on d and f", {{'c', false}, {'d', true}, {'f', true}}, "d"},
        {"on c and z", {{'z', true}, {'c', true}}, "c"},
        {"letter given in upper case", {{'E', true}}, "e"},
        {"only on z", {{'z', true}}, "z"},
        {"only on a and b", {{'a', true}, {'b', true}}, ""},
        {"nowhere", {{'c', false}, {'d', false}}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        // Without this, letters mapped by an earlier row would still be there, and the row with
        // only z would find d.
        drives_ = DriveTable{};
        // The failing rows require that no window was ever shown and that exactly one message
        // appeared, so the logs of earlier rows must go too.
        switches_.clear();
        dialogs_ = ScriptedDialogs{};
        for (auto [letter, holds] : r.drives) drive(letter, holds);
        // Taken once the drives have been created, so that any difference later comes from the
        // application.
        const auto before = tree();
        Application& app = make_application();
        // make_application() and start() are called separately here because the fixture's own
        // start() does not return the outcome.
        const Outcome outcome = app.start();

        if (std::string_view(r.found).empty()) {
            EXPECT_EQ(outcome, Outcome::application_ended);
            EXPECT_TRUE(app.ended());
            EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{std::string(missing_folder_message)});
            EXPECT_EQ(dialogs_.records()[0].title, "VIRDALON");
            EXPECT_TRUE(switches_.empty());  // no window was ever shown
            // The resource folder is looked for before the other two windows are loaded, so a
            // failed search leaves them unloaded.
            EXPECT_FALSE(app.form2().loaded);
            EXPECT_FALSE(app.form3().loaded);
            EXPECT_EQ(tree(), before);  // nothing written
        } else {
            EXPECT_EQ(outcome, Outcome::completed);
            EXPECT_FALSE(app.ended());
            EXPECT_TRUE(dialogs_.records().empty());
            // All three windows receive the letter, in lower case even when the drive was mapped
            // as E.
            EXPECT_EQ(app.form1().lettre_lecteur, r.found);
            EXPECT_EQ(app.form2().lettre_lecteur, r.found);
            EXPECT_EQ(app.form3().lettre_lecteur, r.found);
            EXPECT_EQ(app.form2().resource_path(), std::string(r.found) + ":/KELMORAN/kelmo_res");
            EXPECT_EQ(visible_windows(), std::vector<std::string>{"Form1"});
            EXPECT_EQ(tree(), before);
        }
    }
}

TEST_F(StartUp, TheThreeWindowsTakeTheirCaptionsAndSizes) {
    drive('d', true);
    Application& app = make_application();
    // Each load of the two other windows sets a width that the home window's load then replaces.
    std::vector<double> tagging_widths, statistics_widths;
    // The observers are attached before start() because the first width is overwritten during
    // start-up and can no longer be read afterwards.
    app.form2().window.add_observer([&](const Change& c) {
        if (c.target == Change::Target::window && c.property == Property::width)
            tagging_widths.push_back(app.form2().window.width());
    });
    app.form3().window.add_observer([&](const Change& c) {
        if (c.target == Change::Target::window && c.property == Property::width)
            statistics_widths.push_back(app.form3().window.width());
    });
    ASSERT_EQ(app.start(), Outcome::completed);
    // The order of the values is part of the check: the window's own load comes first and the home
    // window's value is the one that stays.
    EXPECT_EQ(tagging_widths, (std::vector<double>{15000, 18000}));
    EXPECT_EQ(statistics_widths, (std::vector<double>{27000, 19000}));
    struct Row {
        Window& window;
        std::string_view caption;
        double width, height;
    };
    const Row rows[] = {
        {app.form1().window, "VIRDALON_ACCUEIL ET EXPLORATION", 18000, 11500},
        {app.form2().window, "SORVEN : ENVIRONNEMENT DE PREPARATION D'UN CORPUS OU D'UNE BASE", 18000, 11500},
        {app.form3().window, "OUTILS DE COLLECTE ET DE PROJECTION POUR L'AFC", 19000, 11500},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.window.name());
        EXPECT_EQ(r.window.caption(), r.caption);
        EXPECT_EQ(r.window.width(), r.width);
        EXPECT_EQ(r.window.height(), r.height);
    }
    // The casts give the list one common pointer type; three pointers to different forms would not
    // deduce to a single list type.
    for (const WindowMembers* m : {static_cast<WindowMembers*>(&app.form1()), static_cast<WindowMembers*>(&app.form2()),
                                   static_cast<WindowMembers*>(&app.form3())})
        EXPECT_EQ(m->fin_ligne, "\r\n");
}

using Menus = HeadlessApp;

// Separates two questions for each entry: whether it can be chosen and whether it is itself marked
// visible. They differ when something above the entry is off, as for sm_nav, or when the entry is
// a separator.
TEST_F(Menus, StateRightAfterStartUp) {
    drive('d', true);
    Application& app = start();
    struct Row {
        Window& window;
        std::string_view entry;
        // Takes the headings above the entry into account, unlike the next field, which is the
        // entry's own flag.
        bool choosable;
        bool shown;  // entries switched off for good are hidden, those switched at run time greyed
    };
    const Row rows[] = {
        {app.form1().window, "mn_fi", true, true},
        {app.form1().window, "smn_op", true, true},
        {app.form1().window, "smn_cl", false, true},
        {app.form1().window, "smn_stt", true, true},
        {app.form1().window, "mn_xp", false, true},
        {app.form1().window, "sm_nav", false, true},    // under a switched-off heading
        {app.form1().window, "smn_dc", false, true},
        {app.form1().window, "mn_afc", false, true},
        {app.form1().window, "mn_ls", false, true},
        {app.form1().window, "mn_hl", true, true},
        {app.form2().window, "smn_repech", false, false},
        {app.form2().window, "smn_eur", true, true},
        {app.form2().window, "mn_fi", false, false},
        {app.form2().window, "smn_lix", false, true},    // its menu is hidden
        {app.form2().window, "smn_seg", true, true},
        {app.form2().window, "smn_sep_et", false, true},  // a separator
        {app.form2().window, "smn_ext", false, false},
        {app.form3().window, "smn_lexm", false, false},
        {app.form3().window, "smn_adlex", true, true},
        {app.form3().window, "smn_zipf", false, false},
        {app.form3().window, "smn_retour", false, false},
        {app.form3().window, "Smn_x2", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.window.name() + "." + std::string(r.entry));
        const auto id = r.window.find_menu(r.entry);
        // Stops here when the name is unknown, since the next lines dereference the result.
        ASSERT_TRUE(id);
        EXPECT_EQ(r.window.menu_choosable(*id), r.choosable);
        EXPECT_EQ(r.window.menu_entry(*id).visible, r.shown);
    }
    Window& tagging = app.form2().window;
    EXPECT_EQ(tagging.menu_entry(*tagging.find_menu("smn_imé"_w)).caption, "Intégration mots étrangers"_w);
}

// A refused key is one the window knows but whose entry is off; an unknown key is ignored instead.
// Neither the keys nor the menu choice may open a dialog or end the application.
TEST_F(Menus, ShortcutsOfSwitchedOffEntriesAreRefused) {
    drive('d', true);
    Application& app = start();
    Window& home = app.form1().window;
    EXPECT_EQ(press(home, "Ctrl+N"), Window::KeyOutcome::refused);
    EXPECT_EQ(press(home, "Ctrl+F"), Window::KeyOutcome::refused);
    EXPECT_FALSE(choose(home, "smn_cl"));
    EXPECT_TRUE(dialogs_.records().empty());
    EXPECT_FALSE(app.ended());
}

TEST_F(Menus, HelpAndEntriesWithoutCommand) {
    drive('d', true);
    // With the scratch folder as home, a path below it is expected to be shortened to one starting
    // with ~/.
    drives_.set_home(root_);
    Application& app = start();
    EXPECT_TRUE(choose(app.form1().window, "mn_hl"));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // the prefix.
    EXPECT_EQ(dialogs_.messages()[0].rfind("Merci de vous reporter à la documentation jointe.\r\n"_w, 0), 0u);
    // Without the setting its main gives, the message still says where the README stands.
    EXPECT_NE(dialogs_.messages()[0].find("README.md du dossier des sources de Virdalon, section « Aide »"_w),
              std::string::npos);
    EXPECT_EQ(dialogs_.records()[0].title, "VIRDALON");
    // The program's own README, under the home folder, is named as a file manager shows it.
    headless_.settings.set("fichier_aide", (root_ / "drive_d" / "virdalon" / "README.md").string());
    EXPECT_TRUE(choose(app.form1().window, "mn_hl"));
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_NE(dialogs_.messages()[1].find("Fichier ~/drive_d/virdalon/README.md, section « Aide » : "_w), std::string::npos)
        << dialogs_.messages()[1];

    // The switch to the second window is made before the revision is read, because showing the
    // window may change it.
    ASSERT_EQ(press(app.form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    const auto revision = app.form2().window.revision();
    const auto records = dialogs_.records().size();
    // Entries with no command are still accepted; they just leave the window, the dialogs and the
    // visible windows as they were.
    for (std::string_view entry : {"smn_corint", "smn_bar2", "smn_vlf"}) EXPECT_TRUE(choose(app.form2().window, entry));
    EXPECT_EQ(app.form2().window.revision(), revision);
    EXPECT_EQ(dialogs_.records().size(), records);
    EXPECT_EQ(visible_windows(), std::vector<std::string>{"Form2"});
}

using Switching = HeadlessApp;

// F1 and F2 switch windows only from the home window. The way back from the others is a menu
// entry, which is why the test leaves Form3 with smn_xpl.
TEST_F(Switching, HomeWindowKeysAndOnlyThere) {
    drive('d', true);
    Application& app = start();
    // Drops the switches logged while starting, so the list at the end holds only those made by
    // this test.
    switches_.clear();
    EXPECT_EQ(press(app.form1().window, "F1"), Window::KeyOutcome::menu_chosen);
    EXPECT_EQ(visible_windows(), std::vector<std::string>{"Form3"});
    EXPECT_EQ(press(app.form3().window, "F2"), Window::KeyOutcome::ignored);
    EXPECT_EQ(press(app.form3().window, "F1"), Window::KeyOutcome::ignored);
    EXPECT_EQ(visible_windows(), std::vector<std::string>{"Form3"});
    ASSERT_TRUE(choose(app.form3().window, "smn_xpl"));
    EXPECT_EQ(press(app.form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    EXPECT_EQ(visible_windows(), std::vector<std::string>{"Form2"});
    EXPECT_EQ(press(app.form2().window, "F1"), Window::KeyOutcome::ignored);
    // Going to Form3 hides the current window first; the other switches show the new window before
    // hiding the old one.
    EXPECT_EQ(switches_, (std::vector<std::string>{"HIDE Form1", "SHOW Form3", "SHOW Form1", "HIDE Form3",
                                                   "SHOW Form2", "HIDE Form1"}));
}

// Checks the final state and also the order of the two steps. Entries leading to Form3 hide first
// and show second, and those leading to Form1 or Form2 do the reverse.
TEST_F(Switching, EachItemLeavesExactlyOneWindowVisible) {
    drive('d', true);
    Application& app = start();
    struct Row {
        Window* from;  // the window whose item is chosen (made the visible one first)
        std::string_view entry;
        std::vector<std::string> visible;
        std::vector<std::string> switches;
    };
    Window* f1 = &app.form1().window;
    Window* f2 = &app.form2().window;
    Window* f3 = &app.form3().window;
    const Row rows[] = {
        {f1, "smn_stt", {"Form3"}, {"HIDE Form1", "SHOW Form3"}},
        {f1, "smn_svn", {"Form2"}, {"SHOW Form2", "HIDE Form1"}},
        {f2, "smn_xpl", {"Form1"}, {"SHOW Form1", "HIDE Form2"}},
        {f2, "smn_stt", {"Form3"}, {"HIDE Form2", "SHOW Form3"}},
        {f3, "smn_xpl", {"Form1"}, {"SHOW Form1", "HIDE Form3"}},
        {f3, "smn_svn", {"Form2"}, {"SHOW Form2", "HIDE Form3"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from->name() + "." + std::string(r.entry));
        // Makes the row's window the only visible one. These calls are logged as switches too, so
        // the log is cleared after them.
        for (Window* w : app.windows()) w->set_visible(w == r.from);
        switches_.clear();
        ASSERT_TRUE(choose(*r.from, r.entry));
        EXPECT_EQ(visible_windows(), r.visible);
        EXPECT_EQ(switches_, r.switches);
    }
    EXPECT_TRUE(dialogs_.records().empty());
}

using Quitting = HeadlessApp;

// Only a single letter O or N is understood, in either case and with surrounding blanks removed.
// An empty answer takes the default O and a cancel counts as N. Anything else, even a word
// beginning with O, brings a message and the question again.
TEST_F(Quitting, OOrNInEitherCaseAndAnyOtherAnswerAskedAgain) {
    struct Row {
        const char* name;
        // Empty text and no value are different cases: the first accepts the default and ends the
        // application, the second cancels and keeps it open.
        std::optional<std::string> answer;  // nothing: cancelled
        bool ends;
        bool asked_again;  // then answered "N"
    };
    const Row rows[] = {
        {"O", "O", true, false},
        {"o", "o", true, false},
        {"blanks around", " O\xA0\t", true, false},
        {"empty: the default O", "", true, false},
        {"N", "N", false, false},
        {"n", "n", false, false},
        {"cancel", std::nullopt, false, false},
        {"OUI", "OUI", false, true},
        {"x", "x", false, true},
        {"chat", "chat", false, true},
        {"10,000 O", std::string(10000, 'O'), false, true},
    };
    struct Item {
        const char* window;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*show)(Application&);
    };
    // Makes each quit item reachable: the one in Form1 is switched off after start-up, while the
    // other two forms only need their window shown.
    const Item items[] = {
        {"Form1", [](Application& a) { a.form1().window.menu("smn_cl").set_enabled(true); }},
        {"Form2", [](Application& a) { a.form2().window.show(); }},
        {"Form3", [](Application& a) { a.form3().window.show(); }},
    };
    for (const Item& item : items) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(item.window) + " answered " + r.name);
            // Every pair of window and answer gets its own application, since some answers end it.
            SetUp();
            drives_ = DriveTable{};
            dialogs_ = ScriptedDialogs{};
            drive('d', true);
            Application& app = start();
            item.show(app);
            const auto before = tree();
            if (r.answer) dialogs_.answer(*r.answer);
            else dialogs_.answer_cancel();
            // Queued behind the first answer, so it serves the repeated question and lets the loop
            // of questions end.
            if (r.asked_again) dialogs_.answer("N");
            EXPECT_TRUE(choose(*app.window(item.window), "smn_cl"));
            EXPECT_EQ(app.ended(), r.ends);
            // Nothing left in the queue proves that the question was asked as many times as
            // expected and no fewer.
            EXPECT_EQ(dialogs_.pending_answers(), 0u);
            // An unexpected answer gives three records: the question, the message and the question
            // again. Otherwise there is just the first question.
            ASSERT_EQ(dialogs_.records().size(), r.asked_again ? 3u : 1u);
            const DialogRecord& asked = dialogs_.records()[0];
            EXPECT_EQ(asked.text, quit_prompt);
            EXPECT_EQ(asked.title, "INTERROMPRE ?");
            EXPECT_EQ(asked.default_answer, "O");
            if (r.asked_again) {
                EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{std::string("Réponse non prévue : répondez par O ou N."_w)});
                EXPECT_EQ(dialogs_.records()[2].text, quit_prompt);
            }
            EXPECT_EQ(tree(), before);
        }
    }
}

using Closing = HeadlessApp;

// Closing a window asks nothing unless a compound review is in progress, and any of the three
// windows ends the whole application. This differs from the quit item, which asks first.
TEST_F(Closing, ClosingAnyWindowEndsTheApplicationWithoutAQuestion) {
    for (const char* name : {"Form1", "Form2", "Form3"}) {
        SCOPED_TRACE(name);
        SetUp();
        drives_ = DriveTable{};
        dialogs_ = ScriptedDialogs{};
        drive('d', true);
        Application& app = start();
        // Any other review mode must behave like no review at all; only levcon_comp leads to the
        // save question.
        app.form2().mode_revision = "levcon_s1";  // a review that is not the compound review
        Window& w = *app.window(name);
        w.show();
        EXPECT_EQ(app.run([&] { w.user_close(); }), Outcome::application_ended);
        EXPECT_TRUE(dialogs_.records().empty());
    }
}

// A compound review in progress over a corpus of one text of two tokens.
class CompoundReview : public HeadlessApp {
protected:
    // Builds on disk and in memory the smallest review that can be saved. The fields are set after
    // start-up, once the form is loaded, and the tagging window is left as the only one of the two
    // that is visible.
    Application& start_review() {
        const fs::path d = drive('d', true);
        // The folder d:/CORPUS of the application is this one on disk, and the review files are
        // expected under it.
        fs::create_directories(d / "CORPUS" / "SORVEN_TT" / "CONTROLE_COMPOSES");
        Application& app = start();
        Form2& f = app.form2();
        f.dossier_liste = "d:/CORPUS";
        f.tab_liste = {"T1"};
        // The header of the text, written before its first token.
        f.review.table.tab_textes = {"<VRDN_ATTR NOM=T1 >\r\n"};
        f.review.table.balises_table = {"<M f=pomme l=pomme_N >", "<MC f=pomme_de_terre l=pomme_de_terre_N >"};
        // Each entry is what follows the token of the same index: a blank after the first and a
        // line end after the second.
        f.review.table.intervalles_table = {" ", "\r\n"};
        // Text 0 starts at token 0. With a single entry the table describes one text, which the
        // failing save relies on.
        f.review.table.premier_jeton_fichier = {0};
        f.review.table.texte_bilan = "bilan";
        // The saved state is expected to be one less than this, so 3 here becomes 2 in the file.
        f.review.table.cas_courant = 3;
        f.mode_revision = "levcon_comp";
        f.window.show();
        app.form1().window.hide();
        return app;
    }

    fs::path corpus() { return root_ / "drive_d" / "CORPUS"; }
};

constexpr std::string_view save_prompt =
    "Voulez-vous vraiment (O/N) interrompre cette session après avoir sauvegardé vos données ?"_w;

TEST_F(CompoundReview, AnsweringOSavesTheReviewAndEnds) {
    // "O" in either case, with blanks around, or the default "O" the box shows.
    for (const char* answer : {"O", " o\xA0", ""}) {
        SCOPED_TRACE(answer);
        SetUp();
        drives_ = DriveTable{};
        dialogs_ = ScriptedDialogs{};
        Application& app = start_review();
        dialogs_.answer(answer);
        EXPECT_EQ(app.run([&] { app.form2().window.user_close(); }), Outcome::application_ended);
        // One question only: closing the window goes straight to the save question without the
        // quit question.
        ASSERT_EQ(dialogs_.prompts(), std::vector<std::string>{std::string(save_prompt)});
        EXPECT_EQ(dialogs_.records()[0].title, "INTERROMPRE ?");
        EXPECT_EQ(dialogs_.records()[0].default_answer, "O");
        // The saved text is the header followed by each token and its interval: the first tag, a
        // blank, the second tag, then a line end.
        EXPECT_EQ(disk_content(corpus() / "SORVEN_TT" / "T1.txt"),
                  "<VRDN_ATTR NOM=T1 >\r\n<M f=pomme l=pomme_N > <MC f=pomme_de_terre l=pomme_de_terre_N >\r\n");
        // One less than the cas_courant of 3 set by start_review().
        EXPECT_EQ(disk_content(corpus() / "SORVEN_TT" / "CONTROLE_COMPOSES" / "#ETAT.txt"), "2");
        EXPECT_EQ(disk_content(corpus() / "SORVEN_TT" / "CONTROLE_COMPOSES" / "#BILAN.txt"), "bilan");
    }
}

// Each answer other than O must leave the review as it was: window visible, mode unchanged and no
// file created or removed. An answer that is not understood brings a message and a second
// question, which is then answered N.
TEST_F(CompoundReview, NOrACancelKeepsTheWindowOpenAndWritesNothing) {
    struct Row {
        const char* name;
        std::optional<std::string> answer;
        bool asked_again = false;  // then answered "N"
    };
    const Row rows[] = {{"N", "N"}, {"n", " n "}, {"cancel", std::nullopt}, {"x", "x", true}, {"OUI", "OUI", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        drives_ = DriveTable{};
        dialogs_ = ScriptedDialogs{};
        Application& app = start_review();
        const auto before = tree();
        if (r.answer) dialogs_.answer(*r.answer);
        else dialogs_.answer_cancel();
        if (r.asked_again) dialogs_.answer("N");
        // This outcome tells a refused end from a command that simply completed.
        EXPECT_EQ(app.run([&] { app.form2().window.user_close(); }), Outcome::end_cancelled);
        EXPECT_FALSE(app.ended());
        EXPECT_TRUE(app.form2().window.visible());
        EXPECT_EQ(app.form2().mode_revision, "levcon_comp");
        EXPECT_EQ(tree(), before);
        // Questions and messages are counted apart: an answer asked again gives two questions and
        // one message.
        EXPECT_EQ(dialogs_.prompts().size(), r.asked_again ? 2u : 1u);
        EXPECT_EQ(dialogs_.messages().size(), r.asked_again ? 1u : 0u);
    }
}

// The save question guards the end itself, not just one window: it comes up after the quit item
// and also when a window other than the reviewing one is closed.
TEST_F(CompoundReview, EveryEndOfTheApplicationAsksTheSaveQuestion) {
    Application& app = start_review();
    // The quit item: "O" to the quit question, then the review's own question.
    dialogs_.answer("O");
    // Both answers are queued before the choice, because the two questions follow each other
    // within a single command.
    dialogs_.answer("N");
    // Called through run() and not choose(), which reports only whether the entry was accepted and
    // drops the outcome needed here.
    EXPECT_EQ(app.run([&] { app.form2().window.user_choose(*app.form2().window.find_menu("smn_cl")); }),
              Outcome::end_cancelled);
    EXPECT_EQ(dialogs_.prompts(),
              (std::vector<std::string>{std::string(quit_prompt), std::string(save_prompt)}));
    EXPECT_FALSE(fs::exists(corpus() / "SORVEN_TT" / "T1.txt"));

    // Closing the home window.
    app.form1().window.show();
    // One answer is enough this time: closing skips the quit question, which brings the total to
    // three prompts.
    dialogs_.answer("O");
    EXPECT_EQ(app.run([&] { app.form1().window.user_close(); }), Outcome::application_ended);
    EXPECT_EQ(dialogs_.prompts().size(), 3u);
    EXPECT_TRUE(fs::exists(corpus() / "SORVEN_TT" / "T1.txt"));
}

// Agreeing to save is not enough to end: when the save fails, the error is shown and the end is
// cancelled, so the review is not lost.
TEST_F(CompoundReview, ASaveThatFailsKeepsTheApplicationOpen) {
    Application& app = start_review();
    fs::remove_all(corpus() / "SORVEN_TT" / "CONTROLE_COMPOSES");
    // Two names against one described text make the save fail. T1 must not be written either,
    // although the table does describe it.
    app.form2().tab_liste = {"T1", "T2"};  // the table describes one text only
    dialogs_.answer("O");
    EXPECT_EQ(app.run([&] { app.form2().window.user_close(); }), Outcome::end_cancelled);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].rfind("Erreur : ", 0), 0u);
    EXPECT_FALSE(fs::exists(corpus() / "SORVEN_TT" / "T1.txt"));
    EXPECT_FALSE(app.ended());
}

using Commands = HeadlessApp;

// A Failure thrown by a command is turned into a message made of its text and its file, and the
// window stays usable afterwards.
TEST_F(Commands, AFailureInACommandIsShownAndTheApplicationGoesOn) {
    drive('d', true);
    Application& app = start();
    Form2& tagging = app.form2();
    // Replaces the command of an existing entry, so the failure comes from a known place with a
    // known text.
    tagging.bind_menu("smn_seg", [&] {
        throw Failure("fichier absent", tagging.resource_path() + "/utilitaires/PREFIXES.txt");
    });
    ASSERT_EQ(press(app.form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    // Still true, since the entry was accepted before its command threw.
    EXPECT_TRUE(choose(tagging.window, "smn_seg"));
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{"Erreur : fichier absent (fichier d:/KELMORAN/kelmo_res/utilitaires/PREFIXES.txt)"});
    EXPECT_FALSE(app.ended());
    // Switching back to the home window shows that commands still run normally after the failure.
    EXPECT_TRUE(choose(tagging.window, "smn_xpl"));
    EXPECT_EQ(visible_windows(), std::vector<std::string>{"Form1"});
    // Binding needs a name that exists in the menu: an unknown one throws at once instead of
    // leaving a command that nothing can reach.
    EXPECT_THROW(tagging.bind_menu("smn_absent", [] {}), Failure);
}

}  // namespace
