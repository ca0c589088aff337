#include "exploration/index/metadata_header.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

using namespace vd;

TEST(MetadataHeader, NamesAndValuesOfAHeaderLine) {
    using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;
    struct Row {
        const char* name;
        std::string_view header;
        Pairs expected;
    };
    const Row rows[] = {
        {"two names", "<VRDN_ATTR JOURNAL=La_Gazette DATE=2001-05-01 >", {{"JOURNAL", "La_Gazette"}, {"DATE", "2001-05-01"}}},
        {"quoted value", "<VRDN_ATTR TITRE=\"Le_vote\" >", {{"TITRE", "Le_vote"}}},
        {"a lone quote stays", "<VRDN_ATTR A=\" B=\"\" >", {{"A", "\""}, {"B", ""}}},
        {"one quote at one end only", "<VRDN_ATTR A=\"x >", {{"A", "\"x"}}},
        {"last value against the closing sign", "<VRDN_ATTR A=1 B=2>", {{"A", "1"}, {"B", "2"}}},
        {"no attribute", "<VRDN_ATTR >", {}},
    };
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        read_header(row.header, pairs);
        EXPECT_EQ(pairs, row.expected);
    }
}

TEST(MetadataHeader, TenNamesAtMostAndEmptyValuesForMissingOnes) {
    MetadataTable table;
    table.add_header(1, "<VRDN_ATTR JOURNAL=a DATE=1 JOURNAL=b >");
    table.add_header(3, "<VRDN_ATTR N1=1 N2=2 N3=3 N4=4 N5=5 N6=6 N7=7 N8=8 N9=9 >");
    const std::vector<std::string> names{"JOURNAL", "DATE", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"};
    EXPECT_EQ(table.names(), names);
    EXPECT_EQ(table.value(0, 1), "b");  // a name repeated keeps its last value
    EXPECT_EQ(table.value(1, 1), "1");
    EXPECT_EQ(table.value(0, 2), "");
    EXPECT_EQ(table.value(0, 3), "");
    EXPECT_EQ(table.value(9, 3), "8");
    EXPECT_EQ(table.value(2, 1), "");
    // The names past the tenth are noted once each, in the order met, for "Indexer" to say.
    table.add_header(4, "<VRDN_ATTR N10=1 N9=2 DATE=3 >");
    EXPECT_EQ(table.left_out(), (std::vector<std::string>{"N9", "N10"}));
    EXPECT_EQ(left_out_names_message(table.left_out()),
              "Seules les dix premières métadonnées sont retenues ; non retenues : N9, N10"_w);
    EXPECT_EQ(left_out_names_message({}), "");
}

TEST(MetadataHeader, FileNamesStayOneComponent) {
    EXPECT_EQ(metadata_file_name("DATE"), "DATE.txt");
    EXPECT_EQ(metadata_file_name("a/b\\c:d"), "a_b_c_d.txt");
    EXPECT_EQ(metadata_file_name(".."), "...txt");
}

// A name whose file would overwrite another file of the metadata folder is refused, and the header
// stops being recorded there; the names kept have files of their own.
TEST(MetadataHeader, NamesThatWouldShareAFileAreRefused) {
    struct Row {
        std::string name;  // Windows-1252, as headers are read
        std::vector<std::string> names;
        const char* refused;  // a piece of the refusal; empty when the name is taken
    };
    const Row rows[] = {
        {"index", {}, "« index » réservé à l'index"},
        {"", {}, "nom de métadonnée vide (« = » après un blanc)"},  // it would name the hidden ".txt"
        {"INDEX", {"DATE"}, "« INDEX » réservé"},
        {"DATE", {"TITRE", "Date"}, "« DATE » confondu avec « Date »"},
        {"a_b", {"a/b"}, "« a_b » confondu avec « a/b »"},
        {"indexe", {"Date"}, ""},
        {"TITRE_COURT", {}, ""},
        // 251 bytes and ".txt" fit a file name; one more does not, nor do 126 "é" (two bytes each on disk).
        {std::string(251, 'a'), {}, ""},
        {std::string(252, 'a'), {}, "» trop long pour nommer un fichier"},
        {std::string(125, '\xE9'), {}, ""},
        {std::string(126, '\xE9'), {}, "» trop long pour nommer un fichier"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.substr(0, 20));
        const std::string refusal = metadata_name_refusal(row.name, row.names);
        if (*row.refused == 0) EXPECT_EQ(refusal, "");
        else EXPECT_NE(refusal.find(from_utf8(row.refused)), std::string::npos) << refusal;
    }
    MetadataTable table;
    EXPECT_EQ(table.add_header(1, "<VRDN_ATTR Date=1 >"), "");
    EXPECT_NE(table.add_header(2, "<VRDN_ATTR JOURNAL=a date=2 >").find("« date »"_w), std::string::npos);
    EXPECT_EQ(table.names(), (std::vector<std::string>{"Date", "JOURNAL"}));
    EXPECT_NE(table.add_header(3, "<VRDN_ATTR Date=3 =x >").find("vide"), std::string::npos);
    EXPECT_EQ(table.names(), (std::vector<std::string>{"Date", "JOURNAL"}));
}
