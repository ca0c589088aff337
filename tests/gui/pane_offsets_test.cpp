/*
 * Checks the two-way mapping between offsets in a model text, where CR LF counts two, and offsets
 * in the pane, where each line end is one character. One table gives expected offsets by hand, and
 * a walk over the same text then compares characters on both sides and maps each offset back. Last
 * come an empty text and two short ones, tested at their ends only.
 */
#include "gui/pane_offsets.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace vd;

namespace {

// Several lines: CR LF ends, an empty line, a lone LF and a lone CR, which count one on both sides.
constexpr std::string_view text = "Le chat\r\ndort.\r\n\r\nFin\nx\ry\r\n";

TEST(PaneOffsets, ModelOffsetsCountALineEndAsTwoAndThePaneAsOne) {
    const PaneOffsets offsets{text};
    struct Row {
        const char* name;
        std::size_t model;
        std::size_t pane;
    };
    // For the empty line, "Le chat" and "dort." with their CR LF take 9 + 7 = 16 in the model and
    // 8 + 6 = 14 in the pane. The text has four CR LF pairs, so its 27 model characters become 23.
    const Row rows[] = {
        {"start", 0, 0},
        {"end of the first line", 7, 7},
        {"between CR and LF: on the line end", 8, 7},
        {"start of the second line", 9, 8},
        {"end of the second line", 14, 13},
        {"the empty line", 16, 14},
        {"start of the fourth line", 18, 15},
        {"after a lone LF", 22, 19},
        {"after a lone CR", 24, 21},
        {"end of the text", text.size(), text.size() - 4},
        {"past the end: clamped", text.size() + 10, text.size() - 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(offsets.to_pane(r.model), r.pane);
    }
    EXPECT_EQ(offsets.model_length(), text.size());
    EXPECT_EQ(offsets.pane_length(), pane_text(text).size());
}

TEST(PaneOffsets, EveryCharacterMapsToTheSameCharacterOfThePaneAndBack) {
    const PaneOffsets offsets{text};
    const std::string pane = pane_text(text);
    ASSERT_EQ(pane, "Le chat\ndort.\n\nFin\nx\ny\n");
    for (std::size_t m = 0; m <= text.size(); ++m) {
        SCOPED_TRACE(m);
        // An offset between CR and LF has no pane position of its own: 8 goes to 7, and 7 comes
        // back as 7, not 8.
        const bool inside_pair = m > 0 && text[m - 1] == '\r' && m < text.size() && text[m] == '\n';
        const std::size_t p = offsets.to_pane(m);
        if (inside_pair) {
            EXPECT_EQ(offsets.to_model(p), m - 1);  // the line end as a whole
            continue;
        }
        EXPECT_EQ(offsets.to_model(p), m);
        if (m == text.size()) {
            EXPECT_EQ(p, pane.size());
        } else {
            // A lone CR is also shown as a line feed.
            const char expected = (text[m] == '\r' || text[m] == '\n') ? '\n' : text[m];
            EXPECT_EQ(pane[p], expected);
        }
    }
}

TEST(PaneOffsets, TextsWithoutLineEndsMapOneToOne) {
    // The third text has a lone LF and one pair: model length 3, pane length 2.
    for (std::string_view t : {std::string_view{}, std::string_view{"abc"}, std::string_view{"\n\r\n"}}) {
        SCOPED_TRACE(std::string(t));
        const PaneOffsets offsets{t};
        EXPECT_EQ(offsets.to_pane(t.size()), pane_text(t).size());
        EXPECT_EQ(offsets.to_model(pane_text(t).size()), t.size());
    }
}

}  // namespace
