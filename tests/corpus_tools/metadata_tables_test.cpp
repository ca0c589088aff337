#include "corpus_tools/metadata_tables_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
