// "Macro-distribution" chosen in the statistics window, stopped as a user's machine stops it: the disk
// full at several sizes, the process killed before each of its renames. Its result folder
// AFC_MACRO/<stamp> appears whole or not at all, and no empty AFC_MACRO is left behind.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/form1.h"
#include "shell/form3.h"
#include "support/bytes.h"
#include "support/headless_app.h"
#include "support/killed_save.h"
#include "support/small_disk.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

class MacroDistributionStopped : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', false);
        copy_fixture("corpus_stats/drive", "drive_c");
        disk_ = drive('d', false);
    }
    // The corpus and the row items on drive d.
    void lay_out() const {
        copy_fixture("corpus_stats/corpus", "drive_d/annee");
        copy_fixture("corpus_stats/items", "drive_d/items");
    }
    // Starts the workbench and shows the statistics window.
    void start_statistics() {
        start();
        press(app_->form1().window, "F1");
    }
    // Runs the relevé on the years of the corpus, to its end message.
    void run() {
        ASSERT_TRUE(choose(app_->form3().window, "smn_mac"));
        for (const char* answer : {"2", "3"}) dialogs_.answer(answer);
        dialogs_.choose_file("d:/items/lignes_macro.txt");
        dialogs_.choose_file("d:/annee/REPERTOIRE.txt");
        dialogs_.answer("DATE");
        dialogs_.answer("1-4");
        click(app_->form3().window, "CO1_O1_L1");
    }
    // What the corpus folder holds besides what was laid out.
    std::map<std::string, std::string> results() const {
        std::map<std::string, std::string> found = vd::testing::contents_under(disk_ / "annee");
        std::erase_if(found, [](const auto& e) { return e.first == "REPERTOIRE.txt" || e.first.starts_with("SORVEN_TT"); });
        return found;
    }
    // "whole" when that is the result of a whole run, "none" when nothing at all, "hidden" when only
    // the folder aside that a killed run left.
    std::string left(const std::map<std::string, std::string>& whole) const {
        const std::map<std::string, std::string> found = results();
        if (found == whole) return "whole";
        if (found.empty()) return "none";
        for (const auto& [path, bytes] : found)
            if (!path.starts_with(".virdalon-")) return "mixed: " + path;
        return "hidden";
    }

    fs::path disk_;
};

TEST_F(MacroDistributionStopped, AFullDiskOrAKillLeavesTheWholeResultFolderOrNone) {
    lay_out();
    start_statistics();
    run();
    ASSERT_TRUE(dialogs_.messages().back().starts_with("Termin\xE9 en ")) << dialogs_.messages().back();
    const std::map<std::string, std::string> whole = results();
    ASSERT_EQ(whole.size(), 9u);  // AFC_MACRO, the stamped folder and its seven files

    // Killed before each rename of the run, the last one being the one that gives the folder its name.
    fs::remove_all(disk_ / "annee" / "AFC_MACRO");
    int renames = 0;
    start_statistics();
    app_->form3().services.files.set_before_rename([&](const fs::path&) { ++renames; });
    run();
    ASSERT_EQ(left(whole), "whole");
    ASSERT_GE(renames, 1);
    for (int kill_at = 1; kill_at <= renames; ++kill_at) {
        SCOPED_TRACE("killed before rename " + std::to_string(kill_at) + " of " + std::to_string(renames));
        fs::remove_all(disk_ / "annee" / "AFC_MACRO");
        start_statistics();
        EXPECT_EQ(vd::testing::save_killed_at_rename(app_->form3().services.files, kill_at, [&] { run(); }), -1);
        EXPECT_EQ(left(whole), "hidden");
    }

    // A full disk at several sizes: each page of room lets one more file be written aside.
    fs::remove_all(disk_);
    fs::create_directories(disk_);
    int kept = 0, none = 0;
    for (std::size_t pages = 0; pages <= 9; ++pages) {
        SCOPED_TRACE(std::to_string(pages) + " pages free");
        const auto report = vd::testing::run_on_small_disk(
            disk_, pages * 4096, [&] { lay_out(); },
            [&] {
                start_statistics();
                run();
                return left(whole) + "\n" + dialogs_.messages().back();
            });
        if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
        if (report->starts_with("whole\nTermin\xE9 en ")) {
            ++kept;
        } else {
            ++none;
            EXPECT_TRUE(report->starts_with("none\nErreur : \xE9" "criture impossible (disque plein) ; rien n'a \xE9t\xE9 "
                                            "\xE9" "crit (fichier d:/annee/AFC_MACRO/240102_0304/"))
                << *report;
        }
    }
    EXPECT_GE(kept, 1);
    EXPECT_GE(none, 5);
}

}  // namespace
