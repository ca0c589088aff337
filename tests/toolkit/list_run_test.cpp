/*
 * Checks what protects the user when a command runs over a list of texts. A failure part way must
 * tell which texts are done and which are not, and a backup must not land on an earlier one. The
 * last part checks that a missing text is named.
 */
#include "toolkit/list_run.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"

#include <filesystem>
#include <fstream>

using namespace vd;
namespace fs = std::filesystem;

namespace {

TEST(ListRun, AFailurePartWayNamesTheTextsDoneAndNotDone) {
    const std::vector<std::string> names = {"A", "B", "C", "D"};
    struct Row {
        std::size_t stopped;
        const char* expected;
    };
    // Up to two names are written out, and from three on only the first and last: "2 (C, D)" but
    // "3 (B ... D)".
    const Row rows[] = {
        {0, "disque plein ; textes traités : aucun ; textes non traités : 4 (A ... D)"},
        {1, "disque plein ; textes traités : 1 (A) ; textes non traités : 3 (B ... D)"},
        {2, "disque plein ; textes traités : 2 (A, B) ; textes non traités : 2 (C, D)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stopped);
        std::size_t reached = 0;
        try {
            for_each_listed_text(names, [&](std::size_t i) {
                // Noted before the throw, so the check after the catch shows that no later text
                // was started.
                reached = i;
                if (i == r.stopped) throw Failure("disque plein", "d:/C/SORVEN_TT/X.txt", 0);
            });
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), from_utf8(r.expected));
            EXPECT_EQ(f.file(), "d:/C/SORVEN_TT/X.txt");
        }
        EXPECT_EQ(reached, r.stopped);
    }
}

TEST(ListRun, BackupsAreNeverOverwritten) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "ListRun.Backups";
    // Stamped folders left by an earlier run would change the names expected below.
    fs::remove_all(root);
    fs::create_directories(root / "c" / "SORVEN_TT");
    DriveTable drives;
    drives.map('c', root / "c");
    const FileSystem files(drives);
    // Gives the same moment at each call, which forces two runs onto one stamp.
    FixedClock clock;
    const std::vector<std::string> list = {"T1"};
    // The first run backs up into the folder itself; later runs each into a stamped folder of their own.
    EXPECT_EQ(prepare_backup_folder(files, "c:/SORVEN_TT/AVANT", list, clock), "c:/SORVEN_TT/AVANT");
    // The temporary stream closes at the end of the statement, so T1.txt is on disk before the
    // next call. From here a list with T1 needs another folder, while one with only T2 can still
    // use AVANT.
    std::ofstream(root / "c" / "SORVEN_TT" / "AVANT" / "T1.txt") << "avant";
    EXPECT_EQ(prepare_backup_folder(files, "c:/SORVEN_TT/AVANT", {"T2"}, clock), "c:/SORVEN_TT/AVANT");
    EXPECT_EQ(prepare_backup_folder(files, "c:/SORVEN_TT/AVANT", list, clock), "c:/SORVEN_TT/AVANT/20240102_030405");
    // The stamp is already taken by the call before, so "_2" is added.
    EXPECT_EQ(prepare_backup_folder(files, "c:/SORVEN_TT/AVANT", list, clock), "c:/SORVEN_TT/AVANT/20240102_030405_2");
    // The folder is created, not just named.
    EXPECT_TRUE(fs::is_directory(root / "c" / "SORVEN_TT" / "AVANT" / "20240102_030405_2"));

    // Every listed text is there, or the first missing is named.
    std::ofstream(root / "c" / "SORVEN_TT" / "T1.txt") << "x";
    EXPECT_NO_THROW(require_listed_texts(files, "c:/SORVEN_TT", list));
    try {
        // T9 and T8 are both missing; list order decides, so T9 is named.
        require_listed_texts(files, "c:/SORVEN_TT", {"T1", "T9", "T8"});
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what_failed(), "fichier absent");
        EXPECT_EQ(f.file(), "c:/SORVEN_TT/T9.txt");
    }
}

}  // namespace
