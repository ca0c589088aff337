// The sort of the concordance lines and the text of the saved concordance.

#include "exploration/views/concordance.h"

#include <gtest/gtest.h>

#include "platform/text.h"

using namespace vd;

namespace {

std::string left(std::string_view words) {
    return std::string(concordance_left_width - words.size(), ' ') + std::string(words);
}
std::string right(std::string_view words) {
    std::string s(words);
    s.resize(concordance_right_width, ' ');
    return s;
}

TEST(Concordance, KeysReadTheLeftContextBackwardsWithoutCaseOrAccents) {
    EXPECT_EQ(concordance_left_key(left("le grand "), right("Chat noir")), "chat  dnarg el" + std::string(51, ' '));
    EXPECT_EQ(concordance_right_key(right("Été ŒUF"_w)), "ete ouf" + std::string(70, ' '));
    // A right context without a blank opens the left key whole.
    const std::string long_word(concordance_right_width, 'x');
    EXPECT_EQ(concordance_left_key(left("a "), long_word), long_word + "  a" + std::string(58, ' '));
}

TEST(Concordance, BothOrdersAreStableSortsByCharacterCodes) {
    // 1 and 3 have equal keys both ways; the left order follows the words before the occurrence read
    // backwards ("ab" ends in b, "zc" in c), the right order the words after it ("ÿ" keeps its accent
    // and sorts after "z").
    const std::vector<std::string> gauche{"", left("zc "), left("ab "), left("zc "), left("da ")};
    const std::string_view accented = "chat ÿ"_w;
    const std::vector<std::string> droit{"", right("chat z"), right("chat b"), right("chat z"), right(accented)};
    const ConcordanceOrders orders = TRIER_CONCORDANCE(gauche, droit, 4);
    EXPECT_EQ(orders.gauche, (std::vector<std::int32_t>{0, 4, 2, 1, 3}));
    EXPECT_EQ(orders.droit, (std::vector<std::int32_t>{0, 2, 1, 3, 4}));
    EXPECT_EQ(TRIER_CONCORDANCE(gauche, droit, 0).gauche, (std::vector<std::int32_t>{0}));
}

TEST(Concordance, LinesOfThePaneAndOfTheFile) {
    const std::vector<std::string> gauche{"", left("un "), left("deux ")};
    const std::vector<std::string> droit{"", right("chat"), right("chien")};
    const std::vector<std::int32_t> order{0, 2, 1};
    const std::string pane = concordance_lines(gauche, droit, order, 1, 39);
    ASSERT_EQ(pane.size(), 2 * concordance_line_width + 2);
    EXPECT_EQ(pane.substr(concordance_left_width, 5), "chien");
    EXPECT_EQ(pane.substr(concordance_line_stride + concordance_left_width, 4), "chat");
    EXPECT_EQ(concordance_lines(gauche, droit, order, 2, 2), left("un ") + right("chat"));
    EXPECT_EQ(concordance_file_text(gauche, droit, order),
              left("deux ") + right("chien") + "\r\n" + left("un ") + right("chat") + "\r\n");
}

}  // namespace
