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

// The files a kill left aside in a decided set under `root` (its list aside): none when the kill came
// before the set was decided.
std::size_t decided_files_aside(const fs::path& root) {
    const fs::path aside = root / ".virdalon-ensemble";
    if (!fs::exists(aside / "LISTE.txt")) return 0;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(aside))
        if (entry.path().filename().string().find_first_not_of("0123456789") == std::string::npos) ++files;
    return files;
}

// The boxes of a start that completes those files under `folder` (as boxes show it: the drive table of
// these tests has no home folder): the start says what it completed, and nothing when it completed nothing.
std::vector<std::string> completing_start_boxes(std::size_t aside, const std::string& folder) {
    if (aside == 0) return {};
    return {"Passage interrompu achev\xE9 : " + std::to_string(aside) + (aside == 1 ? " fichier \xE9" "crit" : " fichiers \xE9" "crits") +
            " dans " + folder};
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
            // The next start, before anything reads a dictionary, names what it completes; the answer the
            // child took is gone here too.
            const std::size_t aside = decided_files_aside(kelmo_res_);
            dialogs_ = ScriptedDialogs{};
            start();
            EXPECT_EQ(dialogs_.messages(), completing_start_boxes(aside, kelmo_res_.string()));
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

// "Dictionnaire du corpus" writes DICO_SORVEN beside the contribution file, out of the resource folder: a
// kill once its set is decided leaves it half written there, and the next start completes it as it
// completes the resource folder's own, whatever command comes next.
TEST_F(InterruptedIntegration, ACorpusDictionaryLeftHalfWrittenIsCompletedByTheNextStart) {
    std::size_t buckets = 0;
    const fs::path corpus = root_ / "apports";
    const fs::path input = corpus / "APPORTS.txt";
    write_bytes(input, many_bucket_file(commands[1], buckets));
    lay_out_resources();
    const Snapshot resources = files_under(kelmo_res_);

    int renames = 0;
    start_in_tagging_window();
    app_->form2().services.files.set_before_rename([&](const fs::path&) { ++renames; });
    dialogs_.choose_file(input.string());
    ASSERT_TRUE(choose(app_->form2().window, "smn_dcf"));
    const Snapshot whole = files_under(corpus);
    ASSERT_GT(whole.size(), 300u);
    ASSERT_EQ(files_under(kelmo_res_), resources);  // the note of the set, gone once it is whole

    int whole_old = 0, whole_new = 0;
    for (int i = 0; i < 12; ++i) {
        const int kill_at = 1 + i * (renames - 1) / 11;
        SCOPED_TRACE("killed before rename " + std::to_string(kill_at) + " of " + std::to_string(renames));
        fs::remove_all(corpus / "DICO_SORVEN");
        start_in_tagging_window();
        dialogs_.choose_file(input.string());
        EXPECT_EQ(save_killed_at_rename(app_->form2().services.files, kill_at,
                                        [&] { choose(app_->form2().window, "smn_dcf"); }),
                  -1);
        const std::size_t aside = decided_files_aside(corpus);
        dialogs_ = ScriptedDialogs{};
        start();
        EXPECT_EQ(dialogs_.messages(), completing_start_boxes(aside, corpus.string()));
        const Snapshot left = files_under(corpus);
        if (left.size() == 1) ++whole_old;  // the contribution file alone
        else if (left == whole) ++whole_new;
        else ADD_FAILURE() << "a corpus dictionary of neither version: " << left.size() << " files";
        // The note is gone; a temporary file of the note's write that the kill cut short goes with the
        // next write there, as every temporary file of a dead process does.
        Snapshot resource_files = files_under(kelmo_res_);
        std::erase_if(resource_files, [](const auto& e) { return e.first.starts_with(".virdalon-") && e.first.ends_with(".tmp"); });
        EXPECT_EQ(resource_files, resources);
    }
    EXPECT_EQ(whole_old + whole_new, 12);
    EXPECT_GE(whole_old, 1);  // killed before the set was decided
    EXPECT_GE(whole_new, 1);  // killed after: completed by the next start
}

// The note of a corpus dictionary's interrupted set, at a start where its folder is gone: said, naming
// the folder, and forgotten.
TEST_F(InterruptedIntegration, AHalfWrittenCorpusDictionaryWhoseFolderIsGoneIsNamedAtTheNextStart) {
    lay_out_resources();
    write_bytes(kelmo_res_ / ".virdalon-ensembles-corpus.txt", "d:/parti\r\n");
    start();
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{"L'\xE9" "criture d'un dictionnaire de corpus dans d:/parti a \xE9t\xE9 interrompue "
                                       "et ce dossier est introuvable : elle sera r\xE9gl\xE9" "e par la prochaine "
                                       "commande qui \xE9" "crira ce dictionnaire."});
    EXPECT_FALSE(fs::exists(kelmo_res_ / ".virdalon-ensembles-corpus.txt"));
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
