#include "toolkit/shown_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

fs::path scratch_root() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
}

}  // namespace

// What a message shows for a path the system writes: the folder that the drive letter maps to, names
// spelled as on disk, "~" for the home folder (and only for it), Windows-1252 throughout.
TEST(ShownPath, AsAFileManagerShowsIt) {
    const fs::path root = scratch_root();
    fs::remove_all(root);
    fs::create_directories(root / "home" / "KELMORAN");
    fs::create_directories(root / "home2");
    fs::create_directories(root / "data" / to_utf8("Été"_w));
    DriveTable drives;
    drives.map('c', root / "home");
    drives.map('d', root / "data");
    drives.set_home(root / "home");
    const FileSystem files{drives};
    const std::string data = from_utf8((root / "data").generic_string());
    struct Row {
        const char* name;
        std::string path, shown;
    };
    const Row rows[] = {
        {"c: is the home folder, a name spelled as on disk", "c:/kelmoran\\kelmo_res/LEX.txt", "~/KELMORAN/kelmo_res/LEX.txt"},
        {"the home folder itself", "c:/", "~"},
        {"a folder with its final separator", "c:/KELMORAN/", "~/KELMORAN"},
        {"another drive, outside the home folder", "d:/" + std::string("été"_w) + "/AFC_MACRO/240102_0304",
         data + "/" + std::string("Été"_w) + "/AFC_MACRO/240102_0304"},
        {"a native path in the home folder", (root / "home" / "x.txt").string(), "~/x.txt"},
        {"a sibling whose name begins like the home folder's", (root / "home2" / "x.txt").string(),
         from_utf8((root / "home2" / "x.txt").generic_string())},
        {"a drive the table does not map", "q:/corpus/x.txt", "q:/corpus/x.txt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(shown_path(files, r.path), r.shown);
    }
    // Without a home folder (a table that tests build), every path is shown whole.
    DriveTable bare;
    bare.map('c', root / "home");
    EXPECT_EQ(shown_path(FileSystem{bare}, "c:/KELMORAN"), from_utf8((root / "home" / "KELMORAN").generic_string()));

    EXPECT_EQ(written_in_folder(files, "c:/KELMORAN", {"A.txt", "MEMO.txt"}),
              "Fichiers écrits dans ~/KELMORAN : A.txt, MEMO.txt"_w);
    EXPECT_EQ(written_file(files, "c:/S.txt"), "Fichier écrit : ~/S.txt"_w);
}

// A failure's box names its file as the other boxes do in the home folder, and as the program spells
// it elsewhere (never a native path there); the failure itself keeps its file as spelled.
TEST(ShownPath, AFailureNamesItsFileFromTheHomeFolder) {
    const fs::path root = scratch_root();
    fs::remove_all(root);
    fs::create_directories(root / "home" / "CORPUS");
    fs::create_directories(root / "data");
    DriveTable drives;
    drives.map('c', root / "home");
    drives.map('d', root / "data");
    drives.set_home(root / "home");
    const FileSystem files{drives};
    struct Row {
        const char* name;
        std::string file, shown;
    };
    const Row rows[] = {
        {"in the home folder, spelled as on disk", "c:/corpus\\LISTE.txt", "~/CORPUS/LISTE.txt"},
        {"a file not yet written in the home folder", "c:/CORPUS/NOUVEAU/x.txt", "~/CORPUS/NOUVEAU/x.txt"},
        {"another drive, outside the home folder", "d:/C\\x.txt", "d:/C\\x.txt"},
        {"a drive the table does not map", "q:/corpus/x.txt", "q:/corpus/x.txt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(failure_file_shown(files, r.file), r.shown);
    }
    const Failure failure(std::string("ligne mal formée"_w), "c:/corpus\\LISTE.txt", 3);
    EXPECT_EQ(failure_text(files, failure), "Erreur : ligne mal formée (fichier ~/CORPUS/LISTE.txt, ligne 3)"_w);
    EXPECT_EQ(failure.file(), "c:/corpus\\LISTE.txt");
    EXPECT_EQ(failure_text(files, Failure("dossier absent", "d:\\C\\SORVEN_TT")), "Erreur : dossier absent (dossier d:/C/SORVEN_TT)");
    EXPECT_EQ(failure_text(files, Failure("indice")), "Erreur : indice");
}
