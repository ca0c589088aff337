#include "toolkit/completion_boxes.h"

#include "platform/scripted_dialogs.h"
#include "support/bytes.h"
#include "support/scratch.h"
#include "toolkit/file_set_commit.h"

#include <gtest/gtest.h>

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The boxes of commands over d:/CORPUS, the home folder being the scratch folder ("~/d/CORPUS").
class CompletionBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = vd::testing::test_scratch_folder();
        fs::create_directories(root_ / "d" / "CORPUS");
        DriveTable drives;
        drives.map('d', root_ / "d");
        drives.set_home(root_);
        files_ = std::make_unique<FileSystem>(drives);
        boxes_ = std::make_unique<CompletionBoxes>(dialogs_, *files_);
    }

    void write(const fs::path& relative, std::string_view bytes) const {
        ASSERT_TRUE(vd::testing::write_bytes(root_ / relative, bytes));
    }
    // What a run killed once its set of `names` was decided leaves in d:/CORPUS: every file still aside.
    void leave_decided_set(const std::vector<std::string>& names) const {
        std::string list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            write("d/CORPUS/.virdalon-ensemble/" + std::to_string(i + 1), "nouveau " + names[i]);
            list += names[i] + "\r\n";
        }
        write("d/CORPUS/.virdalon-ensemble/LISTE.txt", list);
    }

    fs::path root_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<CompletionBoxes> boxes_;
};

// Once a set was completed, every claim of a box that nothing was written or changed speaks of nothing
// else; a box without such a claim keeps its text.
TEST(NothingElseWritten, EachClaimThatNothingWasWrittenSpeaksOfNothingElse) {
    struct Row {
        std::string_view said, meant;
    };
    const Row rows[] = {
        {"Aucune phrase trouvée : rien n'a été écrit."_w, "Aucune phrase trouvée : rien d'autre n'a été écrit."_w},
        {"JOURNAL_2001_03_15. Rien n'a été écrit."_w, "JOURNAL_2001_03_15. Rien d'autre n'a été écrit."_w},
        {"Rien n'est écrit : ~/d tient déjà ces articles."_w, "Rien d'autre n'est écrit : ~/d tient déjà ces articles."_w},
        {"Aucune ligne : rien n'est écrit."_w, "Aucune ligne : rien d'autre n'est écrit."_w},
        {"Erreur : disque plein ; rien n'a été modifié"_w, "Erreur : disque plein ; rien d'autre n'a été modifié"_w},
        {"Aucun fichier n'a été écrit."_w, "Aucun autre fichier n'a été écrit."_w},
        {"absente de l'en-tête : aucun fichier n'est écrit."_w, "absente de l'en-tête : aucun autre fichier n'est écrit."_w},
        {"Terminé : cette commande n'écrit aucun fichier."_w, "Terminé : cette commande n'écrit aucun autre fichier."_w},
        {"Le dictionnaire des composés n'a pas changé : rien n'a été écrit."_w,
         "Le dictionnaire des composés n'a pas eu d'autre changement : rien d'autre n'a été écrit."_w},
        {"Les textes n'ont pas changé : rien n'a été écrit."_w,
         "Les textes n'ont pas eu d'autre changement : rien d'autre n'a été écrit."_w},
        {"Terminé\r\nFichiers écrits dans ~/d/CORPUS : A.txt"_w, "Terminé\r\nFichiers écrits dans ~/d/CORPUS : A.txt"_w},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.said);
        EXPECT_EQ(nothing_else_written(row.said), row.meant);
    }
}

// The first box the command shows once a set is completed names it, and says nothing was written of
// nothing else; a later box of the same command keeps the claim true too, without naming it twice.
TEST_F(CompletionBoxesTest, TheFirstBoxAfterACompletionNamesItAndNoBoxSaysNothingWasWritten) {
    leave_decided_set({"A.txt", "B.txt"});
    boxes_->begin_command();
    { FileSetCommit set(*files_, "d:/CORPUS"); }
    EXPECT_EQ(vd::testing::read_bytes(root_ / "d/CORPUS/B.txt"), "nouveau B.txt");
    boxes_->message("Aucune phrase trouvée : rien n'a été écrit."_w);
    boxes_->message("Les textes n'ont pas changé : rien n'a été écrit."_w);
    boxes_->end_command();
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<std::string>{
                  std::string("Aucune phrase trouvée : rien d'autre n'a été écrit.\r\nPassage interrompu achevé : 2 fichiers écrits dans ~/d/CORPUS"_w),
                  std::string("Les textes n'ont pas eu d'autre changement : rien d'autre n'a été écrit."_w)}));

    // The next command completed nothing: its boxes are its own.
    boxes_->begin_command();
    boxes_->message("Aucune phrase trouvée : rien n'a été écrit."_w);
    boxes_->end_command();
    EXPECT_EQ(dialogs_.messages().back(), "Aucune phrase trouvée : rien n'a été écrit."_w);
}

// A command that shows no box once it completed a set (a cancelled question, a panel that opens) ends
// with a box of the line alone; one whose box names the completion itself (an import) gets no second
// line; a folder completed twice in one command (its list choice, then its set) is one line.
TEST_F(CompletionBoxesTest, ACompletionIsNamedOnceWhateverTheCommandShows) {
    leave_decided_set({"A.txt"});
    boxes_->begin_command();
    EXPECT_EQ(finish_file_set(*files_, "d:/CORPUS"), 1u);
    boxes_->end_command();
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{std::string("Passage interrompu achevé : 1 fichier écrit dans ~/d/CORPUS"_w)});

    leave_decided_set({"A.txt"});
    boxes_->begin_command();
    finish_file_set(*files_, "d:/CORPUS");
    boxes_->message(std::string("Terminé"_w) + completed_set_line(*files_, "Import interrompu achevé"_w, 1, "d:/CORPUS"));
    boxes_->end_command();
    EXPECT_EQ(dialogs_.messages().back(), "Terminé\r\nImport interrompu achevé : 1 fichier écrit dans ~/d/CORPUS"_w);
    EXPECT_EQ(dialogs_.messages().size(), 2u);

    boxes_->begin_command();
    files_->completed_sets().note("d:/CORPUS", 2);
    files_->completed_sets().note("d:/corpus", 1);
    boxes_->message("Terminé"_w);
    EXPECT_EQ(dialogs_.messages().back(), "Terminé\r\nPassage interrompu achevé : 3 fichiers écrits dans ~/d/CORPUS"_w);
    boxes_->end_command();
}

// A set's own commit gives its files their place: that is the command's writing, not a completion,
// and no box names it; a completion noted outside any command (a procedure run alone) is forgotten
// when a command begins.
TEST_F(CompletionBoxesTest, ASetsOwnCommitIsNoCompletion) {
    files_->completed_sets().note("d:/CORPUS", 4);
    boxes_->begin_command();
    {
        FileSetCommit set(*files_, "d:/CORPUS");
        set.stage("d:/CORPUS/A.txt", "a");
        set.stage("d:/CORPUS/B.txt", "b");
        set.commit();
    }
    boxes_->message("Terminé"_w);
    boxes_->end_command();
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{std::string("Terminé"_w)});
}

}  // namespace
