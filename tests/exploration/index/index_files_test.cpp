// The one table of an index's files: every file "Indexer" writes has its row and so its kind, the identity
// and the opening's folders follow from it, and the documentation's table of the index folder says the
// same.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exploration/index/index_files.h"
#include "exploration/index/index_mark.h"
#include "small_index.h"
#include "support/bytes.h"

using namespace vd;
using vd::testing::build_index;
using vd::testing::read_bytes;
namespace fs = std::filesystem;
namespace files = vd::index_files;

// Each file of an index as "Indexer" writes it, and the files a user keeps there, has the row of its kind;
// the identity covers exactly the files of the identity rows, metadata columns included, and TITRE_COURT.txt
// is the index's own only when a header named it.
TEST(IndexFiles, EveryFileOfAnIndexHasItsRow) {
    const fs::path index = build_index(fs::path(VIRDALON_SCRATCH) / "IndexFilesRows");
    vd::testing::write_bytes(index / "SAUVEGARDES/CONCORDANCES/chat_20240102_030405.txt", "x\r\n");
    vd::testing::write_bytes(index / "METADONNEES_VRDN/TITRE_COURT.txt", "Un\r\nDeux\r\nTrois\r\n");
    const std::string names = read_bytes(index / "METADONNEES_VRDN/index.txt");
    ASSERT_EQ(names, "TITRE\r\n");
    const std::vector<std::string> identity = files::identity_files(names);
    std::set<std::string> identity_met;
    std::size_t counted = 0;
    for (const auto& entry : fs::recursive_directory_iterator(index)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = fs::relative(entry.path(), index).generic_string();
        SCOPED_TRACE(path);
        const files::Row* row = files::row_of(path, names);
        ASSERT_NE(row, nullptr) << "a file nothing proves";
        ++counted;
        if (row->kind == files::Kind::identity) identity_met.insert(path);
    }
    EXPECT_GT(counted, identity.size());
    EXPECT_EQ(identity_met, std::set<std::string>(identity.begin(), identity.end()));
    EXPECT_EQ(files::row_of("METADONNEES_VRDN/TITRE.txt", names)->kind, files::Kind::identity);
    EXPECT_EQ(files::row_of("METADONNEES_VRDN/TITRE_COURT.txt", names)->kind, files::Kind::users);
    EXPECT_EQ(files::row_of("METADONNEES_VRDN/TITRE_COURT.txt", "TITRE_COURT\r\n")->kind, files::Kind::identity);
    EXPECT_EQ(files::row_of("TEXTE_ETIQUETE/12.txt", names)->kind, files::Kind::paged);
    EXPECT_EQ(files::row_of("TEXTE_ETIQUETE/012.txt", names), nullptr);
    EXPECT_EQ(files::row_of("LEXINDEX/16a.txt", names), nullptr);
    EXPECT_EQ(files::row_of("autre.txt", names), nullptr);
    // The opening's folders: those of the required rows, each once.
    const std::vector<std::string_view> required = files::required_folders();
    EXPECT_EQ(std::set<std::string_view>(required.begin(), required.end()),
              (std::set<std::string_view>{"LEXINDEX", "LEXINDEX_F", "LEXINDEX_L", "LEXINDEX_C", "DICTIONNAIRES",
                                          "METADONNEES_VRDN", "TEXTE_ETIQUETE", "TEXTE_AFFICHE", "SAUVEGARDES"}));
    EXPECT_EQ(required.size(), 9u);
}

namespace {

// How docs/files.md names the files of a row in its table of the index folder.
std::string documented_path(const files::Row& row) {
    const std::string folder = row.folder.empty() ? "" : std::string(row.folder) + "/";
    switch (row.span) {
        case files::Span::one: return "`" + folder + std::string(row.name) + "`";
        case files::Span::buckets:
        case files::Span::dictionary_lists:
        case files::Span::everything: return "`" + folder + "`";
        case files::Span::metadata_columns: return "`" + folder + "<NAME>.txt`";
        case files::Span::numbered: return "`" + folder + "<n>.txt`";
    }
    return {};
}

// The word docs/files.md gives a kind in that table.
std::string documented_kind(files::Kind kind) {
    switch (kind) {
        case files::Kind::identity: return "identity";
        case files::Kind::paged: return "page sums";
        case files::Kind::record: return "record's manifest";
        case files::Kind::manifest: return "mark's identity";
        case files::Kind::mark: return "mark";
        case files::Kind::users: return "the user's";
    }
    return {};
}

}  // namespace

// The table of docs/files.md that lists the index folder's files: a line a row of the one table, each
// naming its files and its kind (and "optional" for a file an index may lack), and no line for a file the
// table does not know.
TEST(IndexFiles, TheDocumentationsTableIsTheTable) {
    std::ifstream in(fs::path(VIRDALON_FIXTURES) / "../../docs/files.md", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string docs = text.str();
    const std::size_t start = docs.find("| path | kind | content |");
    ASSERT_NE(start, std::string::npos) << "the index folder's table";
    std::vector<std::string> lines;
    std::istringstream table(docs.substr(start, docs.find("\n\n", start) - start));
    for (std::string line; std::getline(table, line);)
        if (line.starts_with("| `")) lines.push_back(line);
    EXPECT_EQ(lines.size(), std::size(files::table));
    for (const files::Row& row : files::table) {
        const std::string path = documented_path(row);
        SCOPED_TRACE(path);
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with("| " + path + " |"); });
        ASSERT_NE(line, lines.end()) << "no line of docs/files.md";
        const std::string kind = line->substr(line->find(" | ") + 3, line->find(" | ", line->find(" | ") + 3) - line->find(" | ") - 3);
        EXPECT_EQ(kind, documented_kind(row.kind) + (row.required ? "" : ", optional"));
    }
}
