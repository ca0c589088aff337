// The extraction commands of the home window on a full disk: a run stopped part way keeps nothing of
// the texts it had done, leaves no folder, and says that nothing was written.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/text.h"
#include "shell/form1.h"
#include "support/headless_app.h"
#include "support/small_disk.h"

using namespace vd;

namespace {

// A tagged text of one sentence holding "chat" after `words` other words.
std::string tagged_text(std::string_view name, int words) {
    std::string text = "<VRDN_ATTR N=" + std::string(name) + " >\r\n";
    for (int i = 0; i < words; ++i) text += "<M f=mot" + std::to_string(i) + " >mot" + std::to_string(i) + " ";
    return text + "<M f=chat >chat<PC f=. l=PT >.\r\n";
}

class ExtractionRun : public vd::testing::HeadlessApp {
protected:
    // Runs `act` over the corpus C of drive d mounted with two pages free: the extracts of its texts A
    // and B take a page each, the room left; C's takes two more. With `plain`, the texts' TEXTE_MIN
    // too. The last message, then every path left on the disk; nothing when no disk can be mounted.
    std::optional<std::string> on_full_disk(bool plain, const std::function<void()>& act) {
        drive('c', true);
        const std::filesystem::path disk = drive('d', false);
        return vd::testing::run_on_small_disk(
            disk, 8192,
            [&] {
                write("drive_d/C/REPERTOIRE.txt", "A\r\nB\r\nC\r\n");
                for (const auto& [name, words] : {std::pair<std::string, int>{"A", 2}, {"B", 2}, {"C", 800}}) {
                    write("drive_d/C/SORVEN_TT/" + name + ".txt", tagged_text(name, words));
                    if (plain) write("drive_d/C/SORVEN_TT/TEXTE_MIN/" + name + ".txt", "<---------->\r\nmot chat\r\n");
                }
            },
            [&] {
                start();
                act();
                return dialogs_.messages().back() + "\n" + vd::testing::paths_under(disk);
            });
    }
};

TEST_F(ExtractionRun, AFullDiskPartWaySaysThatNothingWasWrittenAndLeavesNoFolder) {
    const auto report = on_full_disk(false, [&] {
        dialogs_.answer("CH");
        dialogs_.answer("chat");
        dialogs_.choose_file("d:/C/REPERTOIRE.txt");
        choose(app_->form1().window, "smn_ext");
    });
    if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
    EXPECT_EQ(*report, std::string("Erreur : écriture impossible (disque plein) ; rien n'a été écrit (fichier "
                                   "d:/C/EXTRAITS/chat/ARCHIVE_BRUT/C.txt)\n"_w) +
                           "C\nC/REPERTOIRE.txt\nC/SORVEN_TT\nC/SORVEN_TT/A.txt\nC/SORVEN_TT/B.txt\nC/SORVEN_TT/C.txt\n");
}

// "Extraire Documents" wrote its folder text by text: a full disk part way left the documents it had
// done. Its folder now appears whole or not at all.
TEST_F(ExtractionRun, DocumentsOnAFullDiskLeaveNoFolderAndSayThatNothingWasWritten) {
    const auto report = on_full_disk(true, [&] {
        dialogs_.choose_file("d:/C/REPERTOIRE.txt");
        for (const char* answer : {"chat", "NON", ""}) dialogs_.answer(answer);
        choose(app_->form1().window, "smn_extd");
    });
    if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
    EXPECT_EQ(*report, std::string("Erreur : écriture impossible (disque plein) ; rien n'a été écrit (fichier "
                                   "d:/C/EXTRAITS_DOCS/chat/SORVEN_TT/C.txt)\n"_w) +
                           "C\nC/REPERTOIRE.txt\nC/SORVEN_TT\nC/SORVEN_TT/A.txt\nC/SORVEN_TT/B.txt\nC/SORVEN_TT/C.txt\n"
                           "C/SORVEN_TT/TEXTE_MIN\nC/SORVEN_TT/TEXTE_MIN/A.txt\nC/SORVEN_TT/TEXTE_MIN/B.txt\n"
                           "C/SORVEN_TT/TEXTE_MIN/C.txt\n");
}

}  // namespace
