// Commands run again after a kill (SIGKILL, in a child process) that left their set decided: its list
// aside with files not yet in place. Whatever completes the set (a list choice, the opening of a set, the
// start of the workbench) belongs to a command, whose box names what the completion wrote ("Passage
// interrompu achevé : N fichiers écrits dans ~/…"), in each window; no box of that command says that
// nothing was written.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/text.h"
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "support/bytes.h"
#include "support/headless_app.h"
#include "support/killed_save.h"
#include "toolkit/count_texts.h"

using namespace vd;

namespace {

namespace fs = std::filesystem;

Form2& tagging(Application& a) { return a.form2(); }

// A command as a user runs it: its handler and its answers ("file:PATH" an open-file answer, "file:"
// a cancelled one, any other word the next input box's answer).
struct Command {
    std::function<void(Application&)> handler;
    std::vector<std::string> answers;
};

// The boxes of one dispatched run (the start, a command).
using Boxes = std::vector<std::string>;

class CompletedByTheNextRun : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        drives_.set_home(root_);
        const auto overlay = [&](const fs::path& fixture, const fs::path& to) {
            const fs::path from = fs::path(VIRDALON_FIXTURES) / fixture;
            fs::create_directories(fs::is_directory(from) ? root_ / to : (root_ / to).parent_path());
            fs::copy(from, root_ / to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        };
        overlay("kelmo_res", "drive_c/KELMORAN/kelmo_res");
        overlay("corrections/kelmo_res", "drive_c/KELMORAN/kelmo_res");
        overlay("corpus_index/drive/KELMORAN/kelmo_res", "drive_c/KELMORAN/kelmo_res");
        overlay("upkeep/kelmo_res/dico/comp", "drive_c/KELMORAN/kelmo_res/dico/comp");
        overlay("inflector/codes_flexionnels", "drive_c/KELMORAN/kelmo_res/utilitaires/codes_flexionnels");
        overlay("inflector/MANQUANTS", "drive_d/CORPUS/MANQUANTS");
        overlay("upkeep/corpus/SUPPRIMER.txt", "drive_d/SUPPRIMER.txt");
        overlay("corrections/corpus", "drive_d/corpus");
        // A list made by hand, in another order than the folder's, which "Répertoire d'un dossier -
        // titres seuls" replaces (keeping it in a folder of its own, as one set rooted at the corpus).
        write("drive_d/corpus/REPERTOIRE.txt", "t2\r\nt1\r\n");
        write("drive_d/corpus/TITRES.txt", "SORVEN_TT\r\n");
        overlay("corpus_index/raw/REPERTOIRE.txt", "drive_d/seg/REPERTOIRE.txt");
        overlay("corpus_index/raw/ARCHIVE_BRUT", "drive_d/seg/ARCHIVE_BRUT");
        // An earlier segmentation, which the next one replaces as one set.
        overlay("corpus_index/raw/expected_tagged", "drive_d/seg/SORVEN_TT");
        initial_ = vd::testing::files_under(root_ / "drive_c");
        initial_d_ = vd::testing::files_under(root_ / "drive_d");
    }

    // The drives as the fixtures laid them out.
    void restore() const {
        for (const auto& [drive, files] : {std::pair{"drive_c", &initial_}, std::pair{"drive_d", &initial_d_}}) {
            fs::remove_all(root_ / drive);
            for (const auto& [path, bytes] : *files) ASSERT_TRUE(vd::testing::write_bytes(root_ / drive / path, bytes));
        }
    }

    void queue(const Command& command) {
        for (const std::string& a : command.answers) {
            if (a == "file:") dialogs_.choose_file_cancel();
            else if (a.starts_with("file:")) dialogs_.choose_file(a.substr(5));
            else dialogs_.answer(a);
        }
    }

    // The boxes `run` shows, run through the dispatcher as one command.
    Boxes boxes_of(const std::function<void()>& run) {
        const std::size_t shown = dialogs_.messages().size();
        run();
        const std::vector<std::string> all = dialogs_.messages();
        return Boxes(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end());
    }
    Boxes boxes_of(const Command& command) {
        queue(command);
        return boxes_of([&] { app_->run([&] { command.handler(*app_); }); });
    }

    // How many renames `command` makes on the fixtures, from a fresh start.
    int renames_of(const Command& command) {
        restore();
        start();
        int renames = 0;
        app_->form2().services.files.set_before_rename([&](const fs::path&) { ++renames; });
        boxes_of(command);
        app_->form2().services.files.set_before_rename({});
        return renames;
    }

    // Runs `command` from a fresh start on the fixtures in a child killed just before its rename
    // `kill_at`; returns how many files the kill left aside in a decided set.
    std::size_t killed_at(const Command& command, int kill_at) {
        restore();
        start();
        queue(command);
        EXPECT_EQ(vd::testing::save_killed_at_rename(app_->form2().services.files, kill_at,
                                                     [&] { app_->run([&] { command.handler(*app_); }); }),
                  -1);
        // The answers the child took are gone here too.
        dialogs_ = ScriptedDialogs{};
        std::size_t aside = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            const fs::path folder = entry.path().parent_path();
            if (folder.filename() != ".virdalon-ensemble" || !fs::exists(folder / "LISTE.txt")) continue;
            const std::string name = entry.path().filename().string();
            if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) ++aside;
        }
        return aside;
    }

    // Whether a set is left aside anywhere.
    bool anything_aside() const {
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.path().filename() == ".virdalon-ensemble") return true;
        return false;
    }

    std::map<std::string, std::string> initial_, initial_d_;
};

// "Passage interrompu achevé : 3 fichiers écrits dans ~/<folder>".
std::string completion_line(std::size_t files, const std::string& folder) {
    return std::string("Passage interrompu achevé : "_w) +
           count_text(static_cast<long long>(files), "fichier écrit dans "_w, "fichiers écrits dans "_w) + "~/" + folder;
}

// The claims that nothing was written that the sweeps' judge looks for, and "n'a pas changé".
bool says_nothing_was_written(const std::string& box) {
    static const std::regex claim(std::string("rien n'a été écrit|rien n'est écrit|aucun fichier n'a été écrit|"
                                              "n'a rien écrit|rien n'a été modifié|n'a pas changé|n'ont pas changé"_w),
                                  std::regex::icase);
    return std::regex_search(box, claim);
}

// A set killed once decided is completed by the next command that chooses a list in its folder or opens
// it, whichever window that command is in: its box (the first it shows after the completion, or one of
// its own when it shows none) names the files the completion wrote, and none of its boxes says that
// nothing was written.
TEST_F(CompletedByTheNextRun, TheCommandThatCompletesAKilledSetNamesItInEachWindow) {
    const std::string corpus_list = "file:d:/corpus/REPERTOIRE.txt";
    // "Répertoire d'un dossier - titres seuls" replaces the corpus's list and keeps the one it replaces, as
    // one set rooted at the corpus folder.
    const Command titles{[](Application& a) { tagging(a).structure.smn_rdts_Click(); }, {"file:d:/corpus/TITRES.txt"}};
    struct Row {
        const char* name;
        Command killed;       // the run killed once its set is decided
        Command again;        // the next run, which completes it
        const char* folder;   // the set's folder, as the box shows it
    };
    const Row rows[] = {
        {"Répertoire titres seuls, then the same", titles, titles, "drive_d/corpus"},
        {"Répertoire titres seuls, then Mots collés", titles,
         {[](Application& a) { tagging(a).corrections.smn_mocol_Click(); }, {corpus_list}}, "drive_d/corpus"},
        {"Répertoire titres seuls, then the home window's Indexer", titles,
         {[](Application& a) { a.form1().index.smn_idx_Click(); }, {"N", corpus_list}}, "drive_d/corpus"},
        {"Répertoire titres seuls, then the statistics window's Tri noms propres, its lexicon not chosen", titles,
         {[](Application& a) { a.form3().items.smn_trin_Click(); }, {corpus_list, "file:"}}, "drive_d/corpus"},
        {"Segmentation, then Segmentation",
         {[](Application& a) { tagging(a).segmentation.smn_seg_Click(); }, {"file:d:/seg/REPERTOIRE.txt"}},
         {[](Application& a) { tagging(a).segmentation.smn_seg_Click(); }, {"file:d:/seg/REPERTOIRE.txt"}},
         "drive_d/seg/SORVEN_TT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int renames = renames_of(row.killed);
        ASSERT_GT(renames, 1);
        const std::size_t aside = killed_at(row.killed, renames);
        ASSERT_GT(aside, 0u) << "the last rename of the run leaves no decided set";
        start();
        const Boxes boxes = boxes_of(row.again);
        const std::string line = completion_line(aside, row.folder);
        std::size_t naming = 0;
        for (const std::string& box : boxes) {
            if (box.find(line) != std::string::npos) ++naming;
            EXPECT_FALSE(says_nothing_was_written(box)) << to_utf8(box);
        }
        EXPECT_EQ(naming, 1u) << (boxes.empty() ? std::string("no box") : to_utf8(boxes.back()));
        EXPECT_FALSE(anything_aside());
    }
}

// "Fléchisseur" killed as it gives its pair their names: the next run completes the pair and names it
// as its result, with the completion, and writes no second pair that would only repeat it ("_2"); killed
// before its pair was decided, the next run writes the pair as a first run does.
TEST_F(CompletedByTheNextRun, TheInflectorNamesTheKilledPairItCompletesAndWritesNoSecondOne) {
    const Command inflector{[](Application& a) { tagging(a).dictionaries.smn_flx_Click(); },
                            {"file:d:/CORPUS/MANQUANTS/DICO_GEN.txt"}};
    const int renames = renames_of(inflector);
    const std::string flex = vd::testing::read_bytes(root_ / "drive_d/CORPUS/MANQUANTS/DICO_GEN_FLEX.txt");
    const std::string flexma = vd::testing::read_bytes(root_ / "drive_d/CORPUS/MANQUANTS/DICO_GEN_FLEXMA.txt");
    ASSERT_EQ(renames, 3);  // the set's list, then the pair
    const std::string pair = std::string("Terminé\r\nFichiers écrits dans ~/drive_d/CORPUS/MANQUANTS : "_w) +
                             "DICO_GEN_FLEX.txt, DICO_GEN_FLEXMA.txt";
    for (int kill = 1; kill <= renames; ++kill) {
        SCOPED_TRACE("killed before rename " + std::to_string(kill));
        const std::size_t aside = killed_at(inflector, kill);
        EXPECT_EQ(aside, kill == 1 ? 0u : static_cast<std::size_t>(renames + 1 - kill));
        start();
        const Boxes boxes = boxes_of(inflector);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], aside == 0 ? pair : pair + "\r\n" + completion_line(aside, "drive_d/CORPUS/MANQUANTS"));
        EXPECT_EQ(vd::testing::read_bytes(root_ / "drive_d/CORPUS/MANQUANTS/DICO_GEN_FLEX.txt"), flex);
        EXPECT_EQ(vd::testing::read_bytes(root_ / "drive_d/CORPUS/MANQUANTS/DICO_GEN_FLEXMA.txt"), flexma);
        EXPECT_FALSE(fs::exists(root_ / "drive_d/CORPUS/MANQUANTS/DICO_GEN_FLEX_2.txt"));
        EXPECT_FALSE(fs::exists(root_ / "drive_d/CORPUS/MANQUANTS/DICO_GEN_FLEXMA_2.txt"));
        EXPECT_FALSE(anything_aside());
    }
}

// The compound deletion killed as it renames its buckets: the next start of the workbench completes the
// resource folder before any command reads a dictionary, and says so in a box of its own; the deletion
// run again then deletes nothing, and says so of itself.
TEST_F(CompletedByTheNextRun, TheStartNamesTheCompoundDeletionItCompletes) {
    const Command deletion{[](Application& a) { tagging(a).upkeep.smn_supcomp_Click(); }, {"amb", "file:d:/SUPPRIMER.txt"}};
    const int renames = renames_of(deletion);
    ASSERT_GT(renames, 40);
    const std::size_t aside = killed_at(deletion, renames - 21);
    EXPECT_EQ(aside, 22u);
    const Boxes at_start = boxes_of([&] { start(); });
    EXPECT_EQ(at_start, Boxes{completion_line(22, "drive_c/KELMORAN/kelmo_res")});
    EXPECT_FALSE(anything_aside());
    const Boxes again = boxes_of(deletion);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].starts_with("Terminé. 0 suppression pour "_w)) << to_utf8(again[0]);
}

}  // namespace
