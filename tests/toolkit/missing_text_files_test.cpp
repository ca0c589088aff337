#include "toolkit/missing_text_files.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "resource_test_support.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// A text's tagged text or per-text file, missing, is said with what writes it: « Segmentation » when the
// text has no tagged text, « Réindexer » when it has one; any other file has no cure here.
TEST(MissingTextFiles, ATextsFileIsSaidWithTheCommandThatWritesIt) {
    const fs::path root = test::fresh_scratch("missing_text_files");
    test::write_bytes(root / "C" / "SORVEN_TT" / "TAGUE.txt", "<M f=a >\r\n");
    DriveTable drives;
    drives.map('d', root);
    const FileSystem files(drives);
    const std::string segment(
        " » n'a pas été segmenté : lancez « Segmentation » (SorVen, menu « Etablissement ») sur une liste qui le nomme, "
        "puis relancez cette commande."_w);
    const std::string reindex(
        " » manquent : lancez « Réindexer » (SorVen, menu « Etablissement ») sur une liste qui le nomme, puis relancez "
        "cette commande."_w);
    const std::string le_texte("Le texte « "_w), index_files("Les fichiers d'index du texte « "_w);
    struct Row {
        std::string path, cure;
    };
    const Row rows[] = {
        {"d:/C/SORVEN_TT/NOUVEAU.txt", le_texte + "NOUVEAU" + segment},
        {"d:/C/SORVEN_TT/NB_PARTITIONS/NOUVEAU.txt", le_texte + "NOUVEAU" + segment},
        {"d:/C/SORVEN_TT/NB_PARTITIONS/TAGUE.txt", index_files + "TAGUE" + reindex},
        // As the writers and readers spell folders: any case, "\" as well as "/".
        {"d:\\C\\sorven_tt\\lexindex\\TAGUE.TXT", index_files + "TAGUE" + reindex},
        {"d:/C/SORVEN_TT/TEXTE_ETIQ/Le_Monde_2016_03_07.txt", le_texte + "Le_Monde_2016_03_07" + segment},
        // Not a text's file: a report, a partition file, a backup, a raw text, a file of the index.
        {"d:/C/SORVEN_TT/#BILAN.txt", ""},
        {"d:/C/SORVEN_TT/LEXINDEX/TAGUE/NOMBRE_PARTITIONS.txt", ""},
        {"d:/C/SORVEN_TT/AVANT_SEGMENTATION/TAGUE.txt", ""},
        {"d:/C/ARCHIVE_BRUT/NOUVEAU.txt", ""},
        {"d:/C/LISTE_VRDN_INDEX/LEXINDEX/a.txt", ""},
        {"SORVEN_TT", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(missing_text_file_cure(files, r.path), r.cure);
    }
    // A failure part way through a list is a missing file still; a failure of another kind has no cure.
    EXPECT_EQ(failure_cure(files, Failure("fichier absent ; textes traités : A ; textes non traités : NOUVEAU",
                                          "d:/C/SORVEN_TT/NOUVEAU.txt")),
              le_texte + "NOUVEAU" + segment);
    EXPECT_EQ(failure_cure(files, Failure("ligne sans tabulation", "d:/C/SORVEN_TT/LEXINDEX/NOUVEAU.txt", 2)), "");
}

}  // namespace
