// Every menu entry of the three windows, chosen once on a resource folder made as `make resources` makes it
// (the folder that the test resource_build_slice builds from a slice of the lexical data), over a small
// corpus that has been segmented, tagged and indexed: no entry may stop on a missing file of the resource
// folder. Each entry runs in a fresh application over fresh copies of the folder and the corpus. The
// dialogs answer as a hurried user does: an input box takes its default answer (or "2"), an open-file
// dialog gets the corpus list, or a lexicon or a matrix when its title asks for one. Whatever else an
// entry says of such answers is not checked here; a message that names the resource folder is.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/headless_services.h"
#include "platform/text.h"
#include "shell/application.h"
#include "support/bytes.h"

using namespace vd;
using vd::testing::write_bytes;
namespace fs = std::filesystem;

namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Answers every box; after `limit` answers in one entry it cancels, which stops any command.
class HurriedUser final : public Dialogs {
public:
    static constexpr int limit = 40;
    std::vector<std::string> messages;
    std::vector<std::string> files_asked;

    void reset() {
        messages.clear();
        files_asked.clear();
        answers_ = 0;
    }
    void message(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    std::optional<std::string> input(std::string_view, std::string_view, std::string_view default_answer) override {
        if (++answers_ > limit) return std::nullopt;
        return default_answer.empty() ? std::string("2") : std::string(default_answer);
    }
    std::optional<std::string> open_file(std::string_view title, std::string_view, std::string_view) override {
        if (++answers_ > limit) return std::nullopt;
        files_asked.emplace_back(title);
        const std::string t = lower_ascii(title);
        if (t.find("matrice") != std::string::npos) return std::string("d:/corpus/MATRICE.txt");
        if (t.find("afc") != std::string::npos) return std::string("d:/corpus/CARTE.txt");
        if (t.find("lexique") != std::string::npos || t.find("items") != std::string::npos)
            return std::string("d:/corpus/LEXIQUES/LEXIQUE.txt");
        return std::string("d:/corpus/REPERTOIRE.txt");
    }

private:
    int answers_ = 0;
};

class EveryMenuEntry : public ::testing::Test {
protected:
    const fs::path root_ = fs::path(VIRDALON_SCRATCH) / "every_menu_entry";
    const fs::path resources_ = root_ / "resources";  // a copy of the slice folder
    const fs::path corpus_ = root_ / "corpus";        // the corpus once segmented, tagged and indexed

    void SetUp() override {
        const fs::path slice(VIRDALON_RESOURCE_SLICE);
        ASSERT_TRUE(fs::is_directory(slice / "dico" / "sorven")) << "no resource folder at " << slice
                                                                  << " (run the test resource_build_slice first)";
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(slice, resources_, fs::copy_options::recursive);
        fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_seg", corpus_, fs::copy_options::recursive);
        fs::remove_all(corpus_ / "expected");
    }

    // A fresh application over fresh copies of the resource folder (drive c) and the corpus (drive d).
    Application& fresh(const std::string& name) {
        app_.reset();
        const fs::path place = root_ / "runs" / name;
        fs::remove_all(place);
        fs::create_directories(place / "c" / "KELMORAN");
        fs::create_directories(place / "d");
        fs::copy(resources_, place / "c" / "KELMORAN" / "kelmo_res", fs::copy_options::recursive);
        fs::copy(corpus_, place / "d" / "corpus", fs::copy_options::recursive);
        headless_.drives = DriveTable();
        headless_.drives.map('c', place / "c");
        headless_.drives.map('d', place / "d");
        user_.reset();
        app_ = std::make_unique<Application>(headless_.make(&user_));
        app_->start();
        return *app_;
    }

    // False when the entry cannot be chosen; a command that ends the application or fails was chosen.
    bool choose(Window& w, std::string_view name) {
        bool accepted = true;
        app_->run([&] { accepted = w.user_choose(*w.find_menu(name)); });
        return accepted;
    }
    bool click(Window& w, std::string_view control) {
        bool accepted = true;
        app_->run([&] { accepted = w.user_click(*w.find(control, -1)); });
        return accepted;
    }
    void key(Window& w, std::string_view k) {
        app_->run([&] { w.user_key(*parse_shortcut(k)); });
    }
    void type(Window& w, std::string_view control, std::string_view text) {
        app_->run([&] { w.user_type(*w.find(control, -1), text); });
    }

    // Segments, tags, re-indexes and indexes the corpus once, as the tutorial's road does.
    void prepare_corpus() {
        Application& app = fresh("road");
        key(app.form1().window, "F2");
        for (const char* entry : {"smn_seg", "smn_aup", "smn_cmp", "smn_idx", "smn_xpl"})
            ASSERT_TRUE(choose(app.form2().window, entry)) << entry << " " << shown();
        ASSERT_TRUE(choose(app.form1().window, "smn_idx")) << shown();
        const fs::path done = root_ / "runs" / "road" / "d" / "corpus";
        ASSERT_TRUE(fs::is_directory(done / "REPERTOIRE_VRDN_INDEX")) << "the corpus was not indexed";
        std::ifstream tagged(done / "SORVEN_TT" / "TEXTE_A.txt", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(tagged)), std::istreambuf_iterator<char>());
        ASSERT_NE(text.find(" l="), std::string::npos) << "the corpus was not tagged";
        app_.reset();
        fs::remove_all(corpus_);
        fs::copy(done, corpus_, fs::copy_options::recursive);
        write_bytes(corpus_ / "LEXIQUES" / "LEXIQUE.txt", "chat\t3\r\ndort\t2\r\nhomme\t1\r\n");
        fs::copy_file(fs::path(VIRDALON_FIXTURES) / "factor_map" / "CARTES" / "carte.txt", corpus_ / "CARTE.txt");
        write_bytes(corpus_ / "MATRICE.txt", "\tTEXTE_A\tTEXTE_B\r\nchat\t1\t2\r\ndort\t3\t1\r\n");
    }

    // The messages shown so far, for a failure's report.
    std::string shown() const {
        std::string all;
        for (const std::string& m : user_.messages) all += "[" + to_utf8(m) + "] ";
        return all;
    }

    // Shows the window of `form` as its access entries do. In the exploration window an entry that is
    // switched off waits for the indexed corpus to be opened, a query, or a map loaded: each is done in
    // turn until the entry can be chosen.
    void reach(Application& app, int form, std::string_view entry) {
        if (form == 2) key(app.form1().window, "F2");
        if (form == 3) key(app.form1().window, "F1");
        if (form != 1) return;
        Window& w = app.form1().window;
        const auto ready = [&] { return app.ended() || w.menu_choosable(*w.find_menu(entry)); };
        if (ready()) return;
        key(w, "Ctrl+O");
        click(w, "NIVEAU_VAL_NEW");
        if (ready()) return;
        key(w, "Ctrl+R");
        type(w, "CFP_simple", "chat");
        key(w, "Enter");
        if (ready()) return;
        choose(w, "smn_chg");
    }

    // The panel validations that do the work of an entry which only shows its panel.
    void validate_panel(Application& app, std::string_view entry) {
        Window& w = app.form3().window;
        if (entry == "smn_lx" || entry == "smn_tgl" || entry == "smn_mac" || entry == "smn_mic")
            click(w, "CO1_O1_L1");
        if (entry == "smn_sl") {
            w.control("PARAL_DIM").set_text("5");
            click(w, "PARLISTE_VAL");
        }
    }

    HeadlessServices headless_;
    HurriedUser user_;
    std::unique_ptr<Application> app_;
};

TEST_F(EveryMenuEntry, NoEntryStopsOnAMissingResourceFile) {
    prepare_corpus();
    if (HasFatalFailure()) return;

    std::vector<std::string> refused, faults;
    int chosen = 0;
    for (int form = 1; form <= 3; ++form) {
        std::vector<std::string> names;
        {
            Application& app = fresh("menus");
            Window& w = *app.windows()[form - 1];
            for (std::size_t id = 0; id < w.menu_count(); ++id) {
                const MenuEntry& e = w.menu_entry(static_cast<MenuId>(id));
                // Entries hidden in the design are never offered; a heading or separator has no command.
                bool offered = e.visible && e.handler && !e.separator();
                for (MenuId up = e.parent; offered && up != no_menu; up = w.menu_entry(up).parent)
                    offered = w.menu_entry(up).visible;
                if (offered) names.push_back(e.name);
            }
        }
        for (const std::string& name : names) {
            const std::string label = "Form" + std::to_string(form) + " " + name;
            Application& app = fresh("entry");
            reach(app, form, name);
            Window& w = *app.windows()[form - 1];
            if (app.ended() || !choose(w, name)) {
                refused.push_back(label);
                continue;
            }
            ++chosen;
            if (!app.ended() && form == 3) validate_panel(app, name);
            for (const std::string& m : user_.messages) {
                // A box's line that names what the command wrote names the resource folder as a matter of course.
                std::string text;
                for (std::size_t start = 0; start <= m.size();) {
                    const std::size_t end = std::min(m.find("\r\n", start), m.size());
                    const std::string_view line = std::string_view(m).substr(start, end - start);
                    if (!line.starts_with("Fichier \xE9" "crit : ") && !line.starts_with("Fichiers \xE9" "crits dans "))
                        text += lower_ascii(line) + "\n";
                    start = end + 2;
                }
                // The user supplies two files of the resource folder: the second dictionary that "Fusionner un
                // autre dictionnaire" merges, and the compounds that "Passer de comp amb à nomb" moves.
                if (text.find("kelmo_res") != std::string::npos && text.find("sorven_2") == std::string::npos &&
                    text.find("ambigus.txt") == std::string::npos)
                    faults.push_back(label + ": " + to_utf8(m));
            }
        }
    }
    std::cout << chosen << " entries chosen\n";
    EXPECT_TRUE(refused.empty()) << "entries that could not be chosen: " << ::testing::PrintToString(refused);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
