/*
 * Feeds tagged words and their positions to a CompoundIndex, then checks the sorted keys, the
 * positions joined by hyphens and the text written from the two lists.
 */
#include "tagging/review/compound_index.h"

#include "platform/failure.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace vd;

namespace {

TEST(CompoundIndex, MostFrequentFirstOneCaseAKeyFirstMetOrderWithinACount) {
    CompoundIndex index;
    index.add("<M f=Au >", 1);  // not a mark
    index.add("<MK f=a_priori z=02 >", 2);
    index.add("<MK f=Au_lieu_du z=03 >", 5);
    index.add("<MK f=bien_que z=02 >", 9);
    index.add("<MK f=au_lieu_du z=03 >", 14);
    index.add("<MK f=Bien_que z=02 >", 20);
    // The capital É folds to é and is written as the single byte E9, so lower-casing must work on
    // the Windows code page and not just on ASCII letters.
    index.add("<MK f=Élan_vital z=02 >"_w, 30);
    std::vector<std::string> keys, positions;
    index.sorted_cases(keys, positions);
    EXPECT_EQ(keys, (std::vector<std::string>{"au_lieu_du", "bien_que", "a_priori", std::string("élan_vital"_w)}));
    EXPECT_EQ(positions, (std::vector<std::string>{"5-14", "9-20", "2", "30"}));
    EXPECT_EQ(index_mk_text(keys, positions), "au_lieu_du\t5-14\r\nbien_que\t9-20\r\na_priori\t2\r\n\xE9lan_vital\t30\r\n");
}

TEST(CompoundIndex, CountsAboveTheCapSortAsTheCap) {
    CompoundIndex index;
    for (std::size_t n = 1; n <= compound_count_cap; ++n) index.add("<MK f=b z=01 >", n);
    // a gets one occurrence more than b and would come first by plain count. Both sort as the cap,
    // so b, met earlier, stays ahead.
    for (std::size_t n = 1; n <= compound_count_cap + 1; ++n) index.add("<MK f=a z=01 >", compound_count_cap + n);
    index.add("<MK f=c z=01 >", 1);
    index.add("<MK f=c z=01 >", 2);
    std::vector<std::string> keys, positions;
    index.sorted_cases(keys, positions);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
}

}  // namespace
