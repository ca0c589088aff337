// The per-text index files as the relevés read them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statistics/collections/index_lines.h"
#include "support/failure.h"

using namespace vd;

namespace {

// The relevés cut an index line as every other reader of these files does (lexindex_line): a line
// short of its second TAB is refused like a line without any.
TEST(IndexLines, TagAndCountOfEachLineAndOneMessageForALineShortOfATab) {
    std::vector<std::string> seen;
    for_each_index_line("<---------->\r\n<M f=chat >\t2\t001002\r\n\r\n<M f=le >\t1\t!\r\n", "I.txt",
                        [&](const IndexLine& line) {
                            seen.push_back(std::string(line.tag) + "|" + std::string(line.count) + "|" +
                                           std::to_string(line.number));
                        });
    EXPECT_EQ(seen, (std::vector<std::string>{"<M f=chat >|2|2", "<M f=le >|1|4"}));
    for (const std::string_view last : {"<M f=le >", "<M f=le >\t1"}) {
        SCOPED_TRACE(std::string(last));
        const std::string text = "<---------->\r\n<M f=chat >\t2\t001\r\n" + std::string(last) + "\r\n";
        EXPECT_EQ(vd::testing::failure_message([&] { for_each_index_line(text, "I.txt", [](const IndexLine&) {}); }),
                  "Erreur : ligne sans tabulation (fichier I.txt, ligne 3)");
    }
}

}  // namespace
