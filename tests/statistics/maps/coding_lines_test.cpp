// The coding files (COLOR_*.txt) as both maps read them: one cut of the line, one message for a line
// without TAB.

#include "platform/failure.h"
#include "statistics/maps/coding_lines.h"
#include "statistics/maps/planisphere_file.h"
#include "statistics/maps/two_factor_map.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vd;

namespace {

TEST(CodingLines, ItemWithoutTypedBlanksAtItsEndsThenTheRestOfTheLine) {
    struct Row {
        std::string_view line, item, code;
    };
    // Only the first TAB cuts, so the code may hold further TABs and either part may be empty.
    // Blanks go from the ends of the item, the no-break space A0 included, while the one inside "a
    // b" stays.
    for (const Row& row : {Row{"pa \t3", "pa", "3"}, Row{"pa  \t3", "pa", "3"}, Row{" pa\xA0\t3", "pa", "3"},
                           Row{"\t2\tx", "", "2\tx"}, Row{"a b\t", "a b", ""}}) {
        SCOPED_TRACE(row.line);
        const CodingLine coding = coding_line(row.line, "C.txt", 1);
        EXPECT_EQ(coding.item, row.item);
        EXPECT_EQ(coding.code, row.code);
    }
}

TEST(CodingLines, ALineWithoutTabHasOneMessageInBothMaps) {
    const std::function<void()> readers[] = {
        [] { read_coding_file("a\t1\r\nb 2\r\n", "C.txt"); },
        [] { read_coding_table({"a\t1", "b 2"}, "C.txt"); },
    };
    for (const auto& read : readers) {
        try {
            read();
            ADD_FAILURE() << "a line without TAB was accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), "Erreur : ligne sans tabulation (fichier C.txt, ligne 2)");
        }
    }
}

}  // namespace
