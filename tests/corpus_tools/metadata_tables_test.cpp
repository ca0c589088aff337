#include "corpus_tools/metadata_tables_import.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "support/scratch.h"
#include "toolkit/result_folder.h"

using namespace vd;

TEST(MetadataTables, LineEndsMadeCrLf) {
    struct Row {
        std::string_view name, table, relined;
    };
    const Row rows[] = {
        {"bare line feeds", "a;b\nc;d\n", "a;b\r\nc;d\r\n"},
        {"already CR LF", "a;b\r\nc;d\r\n", "a;b\r\nc;d\r\n"},
        {"mixed, no final line end", "a\r\nb\nc", "a\r\nb\r\nc"},
        {"only one carriage return removed", "a\r\r\nb", "a\r\r\nb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(with_crlf_line_ends(row.table), row.relined);
    }
}

TEST(MetadataTables, HeaderCarriesTheRowsOwnFieldsUpToSeven) {
    using Fields = std::vector<std::string_view>;
    EXPECT_EQ(article_header(Fields{"1850", "2", "12/13", "", "haut", "NR", "Dupont", "8", "9"}),
              "<VRDN_ATTR DATE=1850 PAGE=2 N\xB0IMAGE=12/13 TAILLE_P= POSITION=haut RUBRIQUE=NR SIGNATURE=Dupont >");
    EXPECT_EQ(article_header(Fields{"1850", "2"}), "<VRDN_ATTR DATE=1850 PAGE=2 >");
    EXPECT_EQ(article_header(Fields{""}), "<VRDN_ATTR DATE= >");
    EXPECT_EQ(article_header(Fields{"<1850>", "a=b"}), "<VRDN_ATTR DATE=_1850_ PAGE=a_b >");
    // A field's blanks are written "_": the value is read whole, not cut at its first blank.
    EXPECT_EQ(article_header(Fields{"12 01 1850", "1", "3", "", "", "Vie locale", "Du pont"}),
              "<VRDN_ATTR DATE=12_01_1850 PAGE=1 N\xB0IMAGE=3 TAILLE_P= POSITION= RUBRIQUE=Vie_locale SIGNATURE=Du_pont >");
}

// The user's table with bare line feeds is mended with the rest of the import: a full disk at any write
// leaves it, and everything else, as the user left it, and says so; the whole import gives it CR LF.
TEST(MetadataTables, AFullDiskLeavesTheUsersTableAsItWas) {
    const std::filesystem::path root = vd::testing::test_scratch_folder();
    vd::testing::write_bytes(root / "PC/METAS/PC01.txt", "1850;1;1\n1850;2;2\n");
    vd::testing::write_bytes(root / "PC/ARCHIVE/PC01/PC01_1.htm",
                             "<html><body><table><tr><td><div class=paragraph>Un.</div></td></tr></table></body></html>");
    const auto before = vd::testing::contents_under(root / "PC");
    DriveTable drives;
    drives.map('d', root);
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 40u);
        FileSystem files(drives);
        files.fill_disk_at(n);
        try {
            import_metadata_tables(files, "d:/PC", {"PC01"}, "20240101_120000");
        } catch (const Failure& failure) {
            EXPECT_NE(failure.what_failed().find("disque plein"), std::string::npos) << failure.what_failed();
            // The box says that nothing was written.
            EXPECT_TRUE(failure.what_failed().ends_with(nothing_written)) << failure.what_failed();
            EXPECT_EQ(vd::testing::contents_under(root / "PC"), before);
            continue;
        }
        break;
    }
    EXPECT_EQ(vd::testing::read_bytes(root / "PC/METAS/PC01.txt"), "1850;1;1\r\n1850;2;2\r\n");
    EXPECT_EQ(vd::testing::read_bytes(root / "PC/REPERTOIRE_NEW.txt"), "PC01_1\r\nPC01_2\r\n");
}
