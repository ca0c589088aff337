// The add rule of the current lists and the entry of a clicked dictionary line.

#include "exploration/views/current_lists.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Presence is decided on whole lines: "chat" inside "achat" or "chats" does not count, so the item
// is still appended.
TEST(AjouterItem, OnlyAWholeItemCountsAsPresent) {
    struct Row {
        const char* name;
        std::string list;
        std::string item;
        std::string after;
    };
    const Row rows[] = {
        {"empty list", "", "chat", "chat\r\n"},
        {"first item", "chat\r\nchien\r\n", "chat", "chat\r\nchien\r\n"},
        {"later item", "chien\r\nchat\r\n", "chat", "chien\r\nchat\r\n"},
        {"part of an item", "achat\r\n", "chat", "achat\r\nchat\r\n"},
        {"longer item", "chats\r\n", "chat", "chats\r\nchat\r\n"},
        // A list taken back from the edit frame without its last line end.
        {"no final line end", "chien\r\nchat", "chat", "chien\r\nchatchat\r\n"},
        {"no final line end, other item", "chien", "loup", "chienloup\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The call edits the list in place, so each const row is copied first.
        std::string list = r.list;
        add_list_item(list, r.item);
        EXPECT_EQ(list, r.after);
    }
    // The return value tells whether the item was added; a repeat returns false and leaves the
    // list as it was.
    std::string twice;
    EXPECT_TRUE(add_list_item(twice, "chat"));
    EXPECT_FALSE(add_list_item(twice, "chat"));
    EXPECT_EQ(twice, "chat\r\n");
}

TEST(ClickedLine, TheLineUnderTheCaretAndItsEntry) {
    // The lines start at offsets 0, 12 and 21, and the text is 38 characters long.
    const std::string pane = "56\tdorment\r\n31\tdort\r\nsans tabulation\r\n";
    struct Row {
        std::size_t caret;
        const char* line;
        const char* entry;
    };
    // Carets 10 and 19 stand just before a line end and still belong to that line; at the end of
    // the text or past it, line and entry are empty.
    const Row rows[] = {
        {0, "56\tdorment", "dorment"},  {5, "56\tdorment", "dorment"}, {10, "56\tdorment", "dorment"},
        {12, "31\tdort", "dort"},      {19, "31\tdort", "dort"},       {25, "sans tabulation", "sans tabulation"},
        {pane.size(), "", ""},         {999, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caret);
        EXPECT_EQ(line_under_caret(pane, r.caret), r.line);
        EXPECT_EQ(dictionary_entry(line_under_caret(pane, r.caret)), r.entry);
    }
    // Only the first tab separates the count from the entry, so a later tab stays in the entry.
    EXPECT_EQ(dictionary_entry("3\tpomme_de_terre_SF\textra"), "pomme_de_terre_SF\textra");
}

}  // namespace
}  // namespace vd
