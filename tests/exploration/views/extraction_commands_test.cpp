// The extraction commands of the home window on a full disk: a run stopped part way keeps nothing of
// the texts it had done, leaves no folder, and says that nothing was written.

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "shell/form1.h"
#include "support/headless_app.h"
#include "support/small_disk.h"

using namespace vd;

namespace {

class ExtractionRun : public vd::testing::HeadlessApp {};

// A tagged text of one sentence holding "chat" after `words` other words.
std::string tagged_text(std::string_view name, int words) {
    std::string text = "<VRDN_ATTR N=" + std::string(name) + " >\r\n";
    for (int i = 0; i < words; ++i) text += "<M f=mot" + std::to_string(i) + " >mot" + std::to_string(i) + " ";
    return text + "<M f=chat >chat<PC f=. l=PT >.\r\n";
}

TEST_F(ExtractionRun, AFullDiskPartWaySaysThatNothingWasWrittenAndLeavesNoFolder) {
    drive('c', true);
    const std::filesystem::path disk = drive('d', false);
    const auto report = vd::testing::run_on_small_disk(
        disk, 8192,
        [&] {
            // The extracts of A and B take a page each, the room left; C's takes two more.
            write("drive_d/C/REPERTOIRE.txt", "A\r\nB\r\nC\r\n");
            write("drive_d/C/SORVEN_TT/A.txt", tagged_text("A", 2));
            write("drive_d/C/SORVEN_TT/B.txt", tagged_text("B", 2));
            write("drive_d/C/SORVEN_TT/C.txt", tagged_text("C", 800));
        },
        [&] {
            start();
            dialogs_.answer("CH");
            dialogs_.answer("chat");
            dialogs_.choose_file("d:/C/REPERTOIRE.txt");
            choose(app_->form1().window, "smn_ext");
            return dialogs_.messages().back() + "\n" + vd::testing::paths_under(disk);
        });
    if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
    EXPECT_EQ(*report, std::string("Erreur : écriture impossible (disque plein) ; rien n'a été écrit (fichier "
                                   "d:/C/EXTRAITS/chat/ARCHIVE_BRUT/C.txt)\n"_w) +
                           "C\nC/REPERTOIRE.txt\nC/SORVEN_TT\nC/SORVEN_TT/A.txt\nC/SORVEN_TT/B.txt\nC/SORVEN_TT/C.txt\n");
}

// "Extraire Documents" wrote its folder text by text: a full disk part way left the documents it had
// done. Its folder now appears whole or not at all.
TEST_F(ExtractionRun, DocumentsOnAFullDiskLeaveNoFolderAndSayThatNothingWasWritten) {
    drive('c', true);
    const std::filesystem::path disk = drive('d', false);
    const auto report = vd::testing::run_on_small_disk(
        disk, 8192,
        [&] {
            // The documents of A and B take a page each, the room left; C's takes two more.
            write("drive_d/C/REPERTOIRE.txt", "A\r\nB\r\nC\r\n");
            for (const auto& [name, words] : {std::pair<std::string, int>{"A", 2}, {"B", 2}, {"C", 800}}) {
                write("drive_d/C/SORVEN_TT/" + name + ".txt", tagged_text(name, words));
                write("drive_d/C/SORVEN_TT/TEXTE_MIN/" + name + ".txt", "<---------->\r\nmot chat\r\n");
            }
        },
        [&] {
            start();
            dialogs_.choose_file("d:/C/REPERTOIRE.txt");
            for (const char* answer : {"chat", "NON", ""}) dialogs_.answer(answer);
            choose(app_->form1().window, "smn_extd");
            return dialogs_.messages().back() + "\n" + vd::testing::paths_under(disk);
        });
    if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
    EXPECT_EQ(*report, std::string("Erreur : écriture impossible (disque plein) ; rien n'a été écrit (fichier "
                                   "d:/C/EXTRAITS_DOCS/chat/SORVEN_TT/C.txt)\n"_w) +
                           "C\nC/REPERTOIRE.txt\nC/SORVEN_TT\nC/SORVEN_TT/A.txt\nC/SORVEN_TT/B.txt\nC/SORVEN_TT/C.txt\n"
                           "C/SORVEN_TT/TEXTE_MIN\nC/SORVEN_TT/TEXTE_MIN/A.txt\nC/SORVEN_TT/TEXTE_MIN/B.txt\n"
                           "C/SORVEN_TT/TEXTE_MIN/C.txt\n");
}

}  // namespace
