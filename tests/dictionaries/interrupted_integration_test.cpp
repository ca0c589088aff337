// Dictionary commands that rewrite many buckets, stopped part way as a user's machine stops them: the
// process killed (SIGKILL) between two renames, or the disk full. What they leave is the whole
// resource folder as it was or as the whole run makes it, never some buckets of each; the failure
// says which; the next start of the workbench completes a set the kill left decided.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "resource_folder_support.h"
#include "support/bytes.h"
#include "support/headless_app.h"
#include "support/killed_save.h"
#include "support/small_disk.h"
#include "toolkit/bucket_keys.h"

namespace vd::testing {
namespace {

// Every file under a folder, by its path from there, with its bytes (files_under).
using Snapshot = std::map<std::string, std::string>;

void restore(const fs::path& folder, const Snapshot& files) {
    fs::remove_all(folder);
    for (const auto& [path, bytes] : files) write_bytes(folder / path, bytes);
}

// One command of "&Dictionnaires" or "&Vérification et correction" and the lines of the file it asks
// for: forms of lengths 1 to 12 under 20 initials, that fall in many buckets.
struct Command {
    std::string_view name;
    std::string_view menu;
    std::string (*line)(const std::string& form);
};

const Command commands[] = {
    {"Intégration en lignes constituées (experte)", "smn_ilc", [](const std::string& f) { return f + ",.SF:s"; }},
    {"Intégration", "smn_ifs", [](const std::string& f) { return f + "," + f + ",SFS"; }},
    {"Intégration d'éléments à rescor", "smn_intres", [](const std::string& f) { return f + "\t" + f + "e"; }},
};

std::string many_bucket_file(const Command& command, std::size_t& buckets) {
    std::string text;
    std::set<std::size_t> keys;
    for (int length = 1; length <= 12; ++length)
        for (char initial = 'a'; initial <= 't'; ++initial) {
            const std::string form = initial + std::string(static_cast<std::size_t>(length - 1), 'w');
            keys.insert(bucket_slot(CLE_ALPHA_LONGUEUR(form)));
            text += command.line(form) + "\r\n";
        }
    buckets = keys.size();
    return text;
}

class InterruptedIntegration : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        kelmo_res_ = drive('c', true) / "KELMORAN" / "kelmo_res";
    }

    void lay_out_resources() const { make_resource_folder(kelmo_res_, dicos_fixtures / "simple_forms" / "kelmo_res"); }

    // Starts the workbench and opens the tagging window.
    void start_in_tagging_window() {
        start();
        ASSERT_TRUE(choose(app_->form1().window, "smn_svn"));  // "Accès à SorVen"
    }
    // Starts the workbench and runs `command` on the file `input`.
    void run(const Command& command, const std::string& input) {
        start_in_tagging_window();
        dialogs_.choose_file(input);
        ASSERT_TRUE(choose(app_->form2().window, command.menu));
    }

    fs::path kelmo_res_;
};

TEST_F(InterruptedIntegration, TwentyKillsLeaveTheResourceFolderWholeOldOrWholeNew) {
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        std::size_t buckets = 0;
        const fs::path input = root_ / "apports" / "APPORTS.txt";
        write_bytes(input, many_bucket_file(command, buckets));
        ASSERT_GE(buckets, 150u);
        lay_out_resources();
        const Snapshot old_files = files_under(kelmo_res_);

        // The whole run, once, counting its renames.
        int renames = 0;
        run(command, input.string());
        ASSERT_TRUE(dialogs_.messages().empty() || !dialogs_.messages().back().starts_with("Erreur"));
        const Snapshot new_files = files_under(kelmo_res_);
        ASSERT_NE(new_files, old_files);
        restore(kelmo_res_, old_files);
        start_in_tagging_window();
        app_->form2().services.files.set_before_rename([&](const fs::path&) { ++renames; });
        dialogs_.choose_file(input.string());
        ASSERT_TRUE(choose(app_->form2().window, command.menu));
        ASSERT_EQ(files_under(kelmo_res_), new_files);
        ASSERT_GT(renames, 40);

        int whole_old = 0, whole_new = 0;
        for (int i = 0; i < 20; ++i) {
            const int kill_at = 1 + i * (renames - 1) / 19;
            SCOPED_TRACE("killed before rename " + std::to_string(kill_at) + " of " + std::to_string(renames));
            restore(kelmo_res_, old_files);
            start_in_tagging_window();
            dialogs_.choose_file(input.string());
            EXPECT_EQ(save_killed_at_rename(app_->form2().services.files, kill_at,
                                            [&] { choose(app_->form2().window, command.menu); }),
                      -1);
            // The next start, before anything reads a dictionary; the answer the child took is gone here too.
            dialogs_ = ScriptedDialogs{};
            start();
            EXPECT_TRUE(dialogs_.messages().empty());
            const Snapshot left = files_under(kelmo_res_);
            if (left == old_files) ++whole_old;
            else if (left == new_files) ++whole_new;
            else ADD_FAILURE() << "a resource folder of neither version";
        }
        EXPECT_EQ(whole_old + whole_new, 20);
        EXPECT_GE(whole_old, 1);  // killed before the set was decided
        EXPECT_GE(whole_new, 1);  // killed after: completed by the next start
        std::cout << command.menu << ": " << whole_old << " whole old, " << whole_new << " whole new\n";
    }
}

TEST_F(InterruptedIntegration, TenFullDisksLeaveTheResourceFolderWholeOldOrWholeNewAndSaySo) {
    const fs::path disk = kelmo_res_.parent_path().parent_path();  // the folder of drive c
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        std::size_t buckets = 0;
        const fs::path input = root_ / "apports" / "APPORTS.txt";
        write_bytes(input, many_bucket_file(command, buckets));

        // The whole run on an ordinary disk, and the room it takes.
        lay_out_resources();
        const Snapshot old_files = files_under(kelmo_res_);
        run(command, input.string());
        const Snapshot new_files = files_under(kelmo_res_);
        fs::remove_all(disk);
        fs::create_directories(disk);

        int whole_old = 0, whole_new = 0;
        for (int pages = 30; pages <= 300; pages += 30) {
            SCOPED_TRACE(std::to_string(pages) + " pages free");
            const std::optional<std::string> outcome = run_on_small_disk(
                disk, static_cast<std::size_t>(pages) * 4096, [&] { lay_out_resources(); },
                [&] {
                    run(command, input.string());
                    const Snapshot left = files_under(kelmo_res_);
                    const std::string said = dialogs_.messages().empty() ? "" : dialogs_.messages().back();
                    return std::string(left == old_files ? "old" : left == new_files ? "new" : "mixed") + "\n" + said;
                });
            if (!outcome) GTEST_SKIP() << "no memory file system can be mounted here";
            if (outcome->starts_with("old\n")) {
                ++whole_old;
                const std::string said = outcome->substr(4);
                EXPECT_TRUE(said.starts_with("Erreur : \xE9" "criture impossible (disque plein) ; rien n'a \xE9t\xE9 modifi\xE9 (fichier c:/KELMORAN/kelmo_res/"))
                    << said;
            } else if (outcome->starts_with("new\n")) {
                ++whole_new;
                EXPECT_FALSE(outcome->substr(4).starts_with("Erreur")) << *outcome;
            } else {
                ADD_FAILURE() << *outcome;
            }
        }
        EXPECT_EQ(whole_old + whole_new, 10);
        EXPECT_GE(whole_old, 1);
        std::cout << command.menu << ": " << whole_old << " whole old, " << whole_new << " whole new\n";
        lay_out_resources();
    }
}

}  // namespace
}  // namespace vd::testing
