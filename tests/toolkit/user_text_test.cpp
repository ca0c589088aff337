#include "toolkit/user_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "resource_test_support.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The same words saved three ways: as an editor's "ANSI" save, as UTF-8, and as UTF-8 holding one letter
// typed in Windows-1252. "Erdoğan" has no Windows-1252 spelling: it is saved "Erdogan" in that set.
struct Saved {
    std::string_view name;
    std::string_view bytes;
    CharsetTally tally;
};
const Saved saved[] = {
    {"Windows-1252", "c\x9Cur\r\n\xE9t\xE9\r\nNo\xEBl\r\nErdogan\r\n", {0, 1, {}}},
    {"UTF-8", "c\xC5\x93ur\r\n\xC3\xA9t\xC3\xA9\r\nNo\xC3\xABl\r\nErdo\xC4\x9F" "an\r\n", {1, 0, {1, 0, 0}}},
    {"UTF-8 with a stray byte", "c\xC5\x93ur\r\n\xE9t\xC3\xA9\r\nNo\xC3\xABl\r\nErdo\xC4\x9F" "an\r\n", {1, 0, {1, 0, 1}}},
};
const std::vector<std::string> words = {"c\x9Cur", "\xE9t\xE9", "No\xEBl", "Erdogan"};

}  // namespace

TEST(UserText, AFileReadsTheSameInEachSetAndIsCounted) {
    const fs::path root = test::fresh_scratch("user_text");
    const FileSystem files{DriveTable{}};
    CharsetTally all;
    for (const Saved& s : saved) {
        SCOPED_TRACE(s.name);
        const fs::path path = root / "LISTE.txt";
        test::write_bytes(path, s.bytes);
        CharsetTally tally;
        EXPECT_EQ(read_user_lines(files, path.string(), &tally), words);
        EXPECT_EQ(tally.utf8, s.tally.utf8);
        EXPECT_EQ(tally.windows_1252, s.tally.windows_1252);
        EXPECT_EQ(tally.losses.replaced, s.tally.losses.replaced);
        EXPECT_EQ(tally.losses.dropped, 0);
        EXPECT_EQ(tally.losses.stray, s.tally.losses.stray);
        std::string text = "stale";
        read_user_text_into(files, path.string(), text, &all);
        EXPECT_EQ(text, "c\x9Cur\r\n\xE9t\xE9\r\nNo\xEBl\r\nErdogan\r\n");
    }
    // A command that expects the files the user writes in Windows-1252 names those it read in UTF-8;
    // an import of UTF-8 exports, those it read in Windows-1252.
    EXPECT_EQ(all.note(SourceCharset::windows_1252),
              "\r\n2 fichiers lus en UTF-8\r\ncaract\xE8res absents de Windows-1252 : 2 remplac\xE9s, 0 supprim\xE9"
              " ; 1 octet hors UTF-8 lu en Windows-1252");
    EXPECT_EQ(all.note(SourceCharset::utf8),
              "\r\n1 fichier lu en Windows-1252\r\ncaract\xE8res absents de Windows-1252 : 2 remplac\xE9s, 0 supprim\xE9"
              " ; 1 octet hors UTF-8 lu en Windows-1252");
    // Files of ASCII alone are the same in both sets: neither counted nor said.
    test::write_bytes(root / "ASCII.txt", "chat\r\n");
    CharsetTally ascii;
    EXPECT_EQ(read_user_text(files, (root / "ASCII.txt").string(), &ascii), "chat\r\n");
    EXPECT_EQ(ascii.note(SourceCharset::windows_1252), "");
    EXPECT_EQ(ascii.note(SourceCharset::utf8), "");
}

// A list, an item file or a key saved as "Unicode" (UTF-16, with or without its mark) is refused, named,
// with what to do: read as bytes it gave NUL-parted letters, or "ligne sans tabulation".
TEST(UserText, AFileInUtf16IsRefusedWithWhatToDo) {
    const fs::path root = test::fresh_scratch("user_text_utf16");
    const FileSystem files{DriveTable{}};
    const fs::path path = root / "ITEMS.txt";
    for (const std::string_view bytes : {std::string_view("\xFF\xFEo\0u\0i\0\t\0\x31\0\r\0\n\0", 16),
                                         std::string_view("o\0u\0i\0\t\0\x31\0\r\0\n\0", 14)}) {
        test::write_bytes(path, bytes);
        CharsetTally tally;
        try {
            read_user_lines(files, path.string(), &tally);
            ADD_FAILURE() << "UTF-16 read";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), "fichier en UTF-16 : enregistrez-le en UTF-8");
            EXPECT_EQ(f.file(), path.string());
        }
        EXPECT_EQ(tally.utf8 + tally.windows_1252, 0);
    }
}

// Blanks typed around an item (before its TAB, or around a line without one) are not part of it; the rest
// of the line, a compound's inner blanks and each line end stay as they were.
TEST(UserText, ItemColumnTrimmedAtItsEndsOnly) {
    const std::string nbsp = "\xA0";
    const struct {
        std::string text, expected;
    } cases[] = {
        {"  chanter \tV1 \r\n", "chanter\tV1 \r\n"},
        {nbsp + "pomme de terre" + nbsp + "\tNOM\n", "pomme de terre\tNOM\n"},
        {" seul \r suite\t x \n\n", "seul\rsuite\t x \n\n"},
        {" \t reste", "\t reste"},
        {"dernier  ", "dernier"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(trimmed_item_column(c.text), c.expected) << c.text;
}

TEST(UserText, ItemsFileReadInItsSetWithItsItemsTrimmed) {
    const fs::path root = test::fresh_scratch("user_items");
    const FileSystem files{DriveTable{}};
    const std::string path = (root / "LISTE.txt").string();
    test::write_bytes(root / "LISTE.txt", " \xC3\xA9t\xC3\xA9 \tNOM\r\n");
    CharsetTally tally;
    EXPECT_EQ(read_user_items(files, path, &tally), "\xE9t\xE9\tNOM\r\n");
    EXPECT_EQ(tally.utf8, 1);
}
