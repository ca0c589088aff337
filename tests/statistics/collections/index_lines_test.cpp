// The per-text index files as the relevés read them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "statistics/collections/index_lines.h"

using namespace vd;

namespace {

TEST(IndexLines, TagAndCountOfEachLineAndOneMessageForALineWithoutTab) {
    std::vector<std::string> seen;
    for_each_index_line("<---------->\r\n<M f=chat >\t2\t001002\r\n\r\n<M f=le >\t1\r\n", "I.txt",
                        [&](const IndexLine& line) {
                            seen.push_back(std::string(line.tag) + "|" + std::string(line.count) + "|" +
                                           std::to_string(line.number));
                        });
    EXPECT_EQ(seen, (std::vector<std::string>{"<M f=chat >|2|2", "<M f=le >|1|4"}));
    try {
        for_each_index_line("<---------->\r\n<M f=chat >\t2\t001\r\n<M f=le >\r\n", "I.txt", [](const IndexLine&) {});
        ADD_FAILURE() << "a line without TAB was accepted";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), "Erreur : ligne sans tabulation (fichier I.txt, ligne 3)");
    }
}

}  // namespace
