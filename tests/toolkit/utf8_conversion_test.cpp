#include "toolkit/utf8_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

using namespace vd;

TEST(Utf8Conversion, ConvertsWellFormedTextAndKeepsStrayBytesAsTheirCharacters) {
    struct Row {
        std::string_view name;
        std::string_view utf8;
        std::string_view cp1252;
    };
    const Row rows[] = {
        {"e acute", "\xC3\xA9", "\xE9"},
        {"c cedilla capital", "\xC3\x87", "\xC7"},
        {"guillemet", "\xC2\xAB", "\xAB"},
        {"no-break space", "\xC2\xA0", "\xA0"},
        {"right quote", "\xE2\x80\x99", "\x92"},
        {"trade mark", "\xE2\x84\xA2", "\x99"},
        {"bullet", "\xE2\x80\xA2", "\x95"},
        {"euro", "\xE2\x82\xAC", "\x80"},
        {"oe and ellipsis", "\xC5\x93uvre\xE2\x80\xA6", "\x9C" "uvre\x85"},
        {"S caron, f hook, tilde", "\xC5\xA0\xC6\x92\xCB\x9C", "\x8A\x83\x98"},
        {"C1 controls give their bytes", "\xC2\x80\xC2\x92\xC2\x9D", "\x80\x92\x9D"},
        {"leading byte-order mark", "\xEF\xBB\xBF" "abc", "abc"},
        {"byte-order mark further on", "a\xEF\xBB\xBF", "a"},
        // The narrow no-break space that French press text puts before ; : ! ? and inside numbers.
        {"narrow no-break space", "maire\xE2\x80\xAF; 12\xE2\x80\xAF" "000, dit-il\xE2\x80\xAF!",
         "maire ; 12 000, dit-il !"},
        {"arrow outside the set", "a\xE2\x86\x92z", "az"},
        {"four-byte character", "x\xF0\x9F\x98\x80y", "xy"},
        // A byte that begins no sequence is the Windows-1252 character it is.
        {"mixed line keeps its Windows-1252 letters", "caf\xE9 et \xC3\xA9t\xC3\xA9", "caf\xE9 et \xE9t\xE9"},
        {"lone lead byte at the end", "abc\xC3", "abc\xC3"},
        {"lead byte before a non-continuation", "\xC3\xC3\xA9x", "\xC3\xE9x"},
        {"sequence cut short keeps the bytes after it", "\xE2\x80" "ab", "\xE2\x80" "ab"},
        {"overlong form", "\xC0\x80z", "\xC0\x80z"},
        {"stray continuation byte", "\xA9t\xE9", "\xA9t\xE9"},
        {"ascii", "Le chat, 12 !", "Le chat, 12 !"},
        {"empty", "", ""},
    };
    std::string out = "stale";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CONVERTIR_UTF8_ANSI(r.utf8, out);
        EXPECT_EQ(out, r.cp1252);
    }
}

TEST(Utf8Conversion, EveryWindows1252CharacterComesBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(CONVERTIR_UTF8_ANSI(to_utf8(all)), all);
}

// A letter that Windows-1252 lacks is written as its base letter, never dropped from inside a word; the
// losses count what was replaced and what left nothing.
TEST(Utf8Conversion, LettersOutsideTheSetBecomeTheirBaseLetters) {
    struct Row {
        std::string_view name;
        std::string_view utf8;
        std::string_view cp1252;
        std::int64_t replaced;
        std::int64_t dropped;
        std::int64_t stray = 0;
    };
    const Row rows[] = {
        {"g breve", "Erdoğan", "Erdogan", 1, 0, 0},
        {"l stroke, e ogonek", "Wałęsa", "Walesa", 2, 0},
        {"s comma below", "Ceaușescu", "Ceausescu", 1, 0},
        {"r caron, a acute kept", "Dvořák", "Dvor\xE1k", 1, 0},
        {"e caron", "\xC4\x9B", "e", 1, 0},
        {"dotless i, d stroke, h stroke", "\xC4\xB1\xC4\x91\xC4\xA7", "idh", 3, 0},
        {"o stroke acute keeps the stroke", "\xC7\xBF", "\xF8", 1, 0},
        {"Vietnamese e circumflex tilde", "Nguyễn", "Nguy\xEAn", 1, 0},
        {"ij ligature", "\xC4\xB3s", "ijs", 1, 0},
        {"fi and ffi ligatures", "conﬁance eﬃcace", "confiance efficace", 2, 0},
        {"fl and ff ligatures", "ﬂeur eﬀet", "fleur effet", 2, 0},
        {"non-breaking hyphen", "Saint\xE2\x80\x91\xC3\x89tienne", "Saint-\xC9tienne", 1, 0},
        {"hyphen", "a\xE2\x80\x90z", "a-z", 1, 0},
        {"decomposed e acute", "caf" "e\xCC\x81", "caf\xE9", 1, 0},
        {"decomposed c cedilla capital", "C\xCC\xA7" "a", "\xC7" "a", 1, 0},
        {"mark with no letter in the set", "o\xCC\x84", "o", 0, 1},
        {"greek leaves nothing", "\xCE\xB1\xCE\xB2", "", 0, 2},
        // Unicode blanks are blanks, the minus sign a hyphen-minus.
        {"narrow no-break space", "12\xE2\x80\xAF" "000", "12 000", 1, 0},
        {"thin, hair, ideographic and medium mathematical spaces",
         "a\xE2\x80\x89" "b\xE2\x80\x8A" "c\xE3\x80\x80" "d\xE2\x81\x9F" "e", "a b c d e", 4, 0},
        {"en quad and six-per-em space", "\xE2\x80\x80\xE2\x80\x86", "  ", 2, 0},
        {"zero-width space is no blank", "a\xE2\x80\x8B" "b", "ab", 0, 1},
        {"minus sign", "\xE2\x88\x92" "0,4 %", "-0,4 %", 1, 0},
        {"stray byte", "a\xFFz", "a\xFFz", 0, 0, 1},
        // Line and paragraph separators inside a line part two words, as a blank does.
        {"line and paragraph separators", "la\xE2\x80\xA8maison\xE2\x80\xA9" "bleue", "la maison bleue", 2, 0},
        // A soft hyphen marks where a word may break: inside a word it is no character of it, and the
        // lost break point is no loss; elsewhere it stays the character AD the segmentation reads.
        {"soft hyphen inside a word", "inter\xC2\xAD" "nationale", "internationale", 0, 0},
        {"soft hyphens between accented letters", "d\xC3\xA9\xC2\xAD" "c\xC3\xA8\xC2\xAD\xC3\xA9" "der",
         "d\xE9" "c\xE8\xE9" "der", 0, 0},
        {"soft hyphen before a letter left in Windows-1252", "r\xC3\xA9\xC2\xAD\xE9lu", "r\xE9\xE9lu", 0, 0, 1},
        {"soft hyphen before a letter Windows-1252 lacks", "Erdo\xC2\xAD\xC4\x9F" "an", "Erdogan", 1, 0},
        {"soft hyphen inside a word in capitals", "INTER\xC2\xAD" "NATIONALE", "INTERNATIONALE", 0, 0},
        // Before a capital that follows a small letter it stands for a hyphen between two names.
        {"soft hyphen before a name", "Gabriel\xC2\xAD" "Jean", "Gabriel\xAD" "Jean", 0, 0},
        {"soft hyphen between blanks", "a \xC2\xAD b", "a \xAD b", 0, 0},
        {"soft hyphen at the ends of a word", "\xC2\xAD" "mot\xC2\xAD", "\xAD" "mot\xAD", 0, 0},
        {"soft hyphen between digits", "12\xC2\xAD" "000", "12\xAD" "000", 0, 0},
    };
    std::string out;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ConversionLosses losses;
        CONVERTIR_UTF8_ANSI(r.utf8, out, &losses);
        EXPECT_EQ(out, r.cp1252);
        EXPECT_EQ(losses.replaced, r.replaced);
        EXPECT_EQ(losses.dropped, r.dropped);
        EXPECT_EQ(losses.stray, r.stray);
    }
}

// One decision for a whole file: UTF-8 when it holds well-formed sequences and fewer stray bytes than
// sequences (each stray byte then its Windows-1252 character), Windows-1252 kept byte for byte otherwise
// (but for a leading byte-order mark).
TEST(Utf8Conversion, TheSetIsDecidedOnTheWholeFile) {
    struct Row {
        std::string_view name;
        std::string_view bytes;
        SourceCharset charset;
        std::string_view text;
        std::int64_t sequences, stray;
    };
    const Row rows[] = {
        {"UTF-8", "\xC3\xA9lections europ\xC3\xA9" "ennes\r\n\xC2\xAB Oui \xC2\xBB", SourceCharset::utf8,
         "\xE9lections europ\xE9" "ennes\r\n\xAB Oui \xBB", 4, 0},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "d\xC3\xA9" "cembre", SourceCharset::utf8, "d\xE9" "cembre", 2, 0},
        {"a byte-order mark alone", "\xEF\xBB\xBF" "abc", SourceCharset::utf8, "abc", 1, 0},
        {"Windows-1252 (an ANSI save)", "\xE9lections europ\xE9" "ennes : la majorit\xE9 inqui\xE8te\r\n\x92\xAB",
         SourceCharset::windows_1252, "\xE9lections europ\xE9" "ennes : la majorit\xE9 inqui\xE8te\r\n\x92\xAB", 0, 6},
        // "É" then a no-break space forms U+0260; two other letters of the file are not UTF-8.
        {"Windows-1252 holding a valid sequence", "ASSEZ CAUS\xC9\xA0!\r\nd\xE9j\xE0", SourceCharset::windows_1252,
         "ASSEZ CAUS\xC9\xA0!\r\nd\xE9j\xE0", 1, 2},
        // An editor's UTF-8 save with one letter pasted in Windows-1252: UTF-8, the letter kept.
        {"UTF-8 with one Windows-1252 letter", "caf\xC3\xA9 et th\xC3\xA9 \xE0 No\xC3\xABl", SourceCharset::utf8,
         "caf\xE9 et th\xE9 \xE0 No\xEBl", 3, 1},
        {"as many stray bytes as sequences", "caf\xC3\xA9 et th\xE9", SourceCharset::windows_1252,
         "caf\xC3\xA9 et th\xE9", 1, 1},
        // An editor's mark over text typed in Windows-1252: the mark is no letter of the text.
        {"a byte-order mark over Windows-1252", "\xEF\xBB\xBF" "d\xE9j\xE0", SourceCharset::windows_1252,
         "d\xE9j\xE0", 1, 2},
        {"ASCII", "plain text", SourceCharset::ascii, "plain text", 0, 0},
        {"empty", "", SourceCharset::ascii, "", 0, 0},
        // A NUL byte is no character of a text from outside: read as a blank, it parts two words.
        {"a NUL byte in UTF-8", std::string_view("te\0xte d\xC3\xA9j\xC3\xA0", 13), SourceCharset::utf8, "te xte d\xE9j\xE0", 2, 0},
        {"a NUL byte in Windows-1252", std::string_view("te\0xte d\xE9j\xE0", 11), SourceCharset::windows_1252,
         "te xte d\xE9j\xE0", 0, 2},
    };
    std::string out = "stale";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Utf8Census census = utf8_census(r.bytes);
        EXPECT_EQ(census.sequences, r.sequences);
        EXPECT_EQ(census.stray, r.stray);
        EXPECT_EQ(source_charset(r.bytes), r.charset);
        ConversionLosses losses;
        EXPECT_EQ(read_as_windows_1252(r.bytes, out, &losses), r.charset);
        EXPECT_EQ(out, r.text);
        EXPECT_EQ(losses.stray, r.charset == SourceCharset::utf8 ? r.stray : 0);
    }
}

// A soft hyphen written as a reference is the one a UTF-8 file holds: inside a word nothing, but before a
// capital that follows a small letter (a hyphen between two names), elsewhere the soft hyphen; any other
// reference, or one not closed by ";", stays as written.
TEST(Utf8Conversion, SoftHyphenReferencesAreTheUtf8SoftHyphen) {
    struct Row {
        std::string_view name, text, expected;
    };
    const Row rows[] = {
        {"inside a word", "d\xE9" "centra&#173;lisation", "d\xE9" "centralisation"},
        {"the entity, hexadecimal, leading zeros", "co&shy;op&#xAD;e&#XaD;r&#0173;ation", "cooperation"},
        {"between two names", "Jean&#173;Paul", "Jean\xADPaul"},
        {"at a word's edge and alone", "fin&#173; &shy;", "fin\xAD \xAD"},
        {"other references and unclosed ones", "a&#174;b &#173 &SHY; &#x; &amp;", "a&#174;b &#173 &SHY; &#x; &amp;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text(row.text);
        take_soft_hyphen_references(text);
        EXPECT_EQ(text, row.expected);
    }
}

// UTF-16, what an editor saves as "Unicode", is told by its mark or, without it, by NUL bytes on one side
// of its code units; text in a byte set, a stray NUL and a binary file of NULs on both sides are not.
TEST(Utf8Conversion, Utf16IsToldByItsMarkOrItsNulBytesAndGivesNoText) {
    using namespace std::string_view_literals;
    struct Row {
        std::string_view name, bytes;
        SourceCharset charset;
    };
    const Row rows[] = {
        {"little-endian with its mark", "\xFF\xFEL\0\xE9\0"sv, SourceCharset::utf16},
        {"big-endian with its mark", "\xFE\xFF\0L\0\xE9"sv, SourceCharset::utf16},
        {"little-endian without mark", "L\0e\0 \0c\0\xE9\0l\0\xE8\0b\0r\0e\0"sv, SourceCharset::utf16},
        {"big-endian without mark", "\0L\0e\0 \0c\0\xE9\0l\0\xE8\0b\0r\0e"sv, SourceCharset::utf16},
        {"one character", "a\0"sv, SourceCharset::utf16},
        {"little-endian with a few letters beyond Latin-1", "c\0S\x01u\0r\0 \0\x19\x20" "a\0"sv, SourceCharset::utf16},
        {"Windows-1252 text", "c\x9Cur \xE9t\xE9"sv, SourceCharset::windows_1252},
        {"UTF-8 text", "\xC3\xA9t\xC3\xA9"sv, SourceCharset::utf8},
        {"a NUL in ASCII text", "chat\0chien et loup"sv, SourceCharset::ascii},
        {"a NUL first", "\0chat chien"sv, SourceCharset::ascii},
        {"NULs on both sides", "\0\0\0\0ab\0\0"sv, SourceCharset::ascii},
        {"one NUL", "\0"sv, SourceCharset::ascii},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(source_charset(r.bytes), r.charset);
        EXPECT_EQ(is_utf16_text(r.bytes), r.charset == SourceCharset::utf16);
        std::string out = "stale";
        EXPECT_EQ(read_as_windows_1252(r.bytes, out), r.charset);
        if (r.charset == SourceCharset::utf16) {
            EXPECT_EQ(out, "");
        }
    }
}

// UTF-16 text joined to text in a byte set (`cat` of an export saved as "Unicode" and one saved in UTF-8)
// is found wherever it stands, with its mark or without, in either order, and ends where the NULs of its
// code units stop; a stray NUL, and text without any, hold none.
TEST(Utf8Conversion, Utf16StretchesAreFoundWhereverTheyStand) {
    using namespace std::string_view_literals;
    // "Le maire a vote." in UTF-16, little-endian and big-endian, each unit's NUL on one side.
    const auto units = [](std::string_view text, bool big_endian) {
        std::string out;
        for (const char c : text) out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    const std::string line = "Le maire a vot\xE9.\r\n";
    const std::string le = "\xFF\xFE" + units(line, false), be = "\xFE\xFF" + units(line, true);
    const std::string unmarked = units(line, false);
    const std::string utf8 = "\xEF\xBB\xBFLe conseil s'est r\xC3\xA9uni, \xC3\xA0 l'h\xC3\xB4tel de ville, hier soir.\r\n"
                             "Le budget a \xC3\xA9t\xC3\xA9 adopt\xC3\xA9.\r\n";
    struct Row {
        std::string_view name;
        std::string bytes;
        std::vector<Utf16Stretch> stretches;
    };
    const Row rows[] = {
        {"UTF-8 alone", utf8, {}},
        {"a stray NUL between two words", "chat\0chien et loup, " + utf8, {}},
        {"UTF-16 alone", le, {{0, le.size(), false}}},
        {"UTF-16 after UTF-8", utf8 + le, {{utf8.size(), utf8.size() + le.size(), false}}},
        {"UTF-16 before UTF-8", le + utf8, {{0, le.size(), false}}},
        {"UTF-16 before a few lines of UTF-8", le + "Fin.\r\nOK\r\n", {{0, le.size(), false}}},
        {"a longer UTF-16 text after UTF-8", utf8 + le + unmarked + unmarked + unmarked + unmarked,
         {{utf8.size(), utf8.size() + le.size() + 4 * unmarked.size(), false}}},
        {"big-endian between two UTF-8 texts", utf8 + be + utf8, {{utf8.size(), utf8.size() + be.size(), true}}},
        {"without mark, after a line end", utf8 + unmarked + utf8, {{utf8.size(), utf8.size() + unmarked.size(), false}}},
        {"two, apart", le + utf8 + be, {{0, le.size(), false}, {le.size() + utf8.size(), le.size() + utf8.size() + be.size(), true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Utf16Stretch> found = utf16_stretches(row.bytes);
        ASSERT_EQ(found.size(), row.stretches.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].begin, row.stretches[i].begin);
            EXPECT_EQ(found[i].end, row.stretches[i].end);
            EXPECT_EQ(found[i].big_endian, row.stretches[i].big_endian);
            const std::string_view stretch = std::string_view(row.bytes).substr(found[i].begin, found[i].end - found[i].begin);
            EXPECT_TRUE(utf16_as_utf8(stretch, found[i].big_endian).starts_with("Le maire a vot\xC3\xA9.\r\n"));
        }
    }
    // A character beyond the basic plane comes whole; a lone surrogate and an odd byte give U+FFFD.
    EXPECT_EQ(utf16_as_utf8("\x3D\xD8\x00\xDE" "a\0\x00\xD8" "b"sv, false), "\xF0\x9F\x98\x80" "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Pieces read in runs (a press export's articles by their export): each run decided on all its bytes, a
// short piece of one UTF-8 letter and one stray byte following a run mostly UTF-8, and a piece of ASCII
// said to be read in neither set.
TEST(Utf8Conversion, PiecesFollowTheSetOfTheirRun) {
    const std::vector<std::string_view> pieces = {"L'\xC3\xA9t\xC3\xA9 s'ach\xC3\xA8ve", "Rentr\xC3\xA9" "e \xE0 Paris", "Fin.",
                                                  "D\xE9j\xE0 l'hiver, CAUS\xC9\xA0!", "\xE9t\xE9"};
    const std::vector<bool> opens = {true, false, false, true, false};
    const std::vector<PieceRead> read = read_in_runs(pieces, opens);
    ASSERT_EQ(read.size(), pieces.size());
    const SourceCharset expected[] = {SourceCharset::utf8, SourceCharset::utf8, SourceCharset::ascii,
                                      SourceCharset::windows_1252, SourceCharset::windows_1252};
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(read[k].charset, expected[k]);
    }
    // Decided alone, the short piece is Windows-1252; its census is its own.
    EXPECT_EQ(source_charset(pieces[1]), SourceCharset::windows_1252);
    EXPECT_EQ(read[1].census.sequences, 1);
    EXPECT_EQ(read[1].census.stray, 1);
    EXPECT_EQ(read[3].census.sequences, 1);
}

TEST(Utf8Conversion, EndMessageNoteCountsFilesCharactersAndStrayBytes) {
    EXPECT_EQ(conversion_note(0, "Windows-1252", {}), "");
    EXPECT_EQ(conversion_note(1, "Windows-1252", {}), "\r\n1 fichier lu en Windows-1252");
    EXPECT_EQ(conversion_note(3, "Windows-1252", {2, 1}),
              std::string("\r\n3 fichiers lus en Windows-1252\r\ncaract\xE8res absents de Windows-1252 : 2 remplac\xE9s, 1 supprim\xE9"));
    EXPECT_EQ(conversion_note(1, "UTF-8", {.stray = 1}), "\r\n1 fichier lu en UTF-8\r\n1 octet hors UTF-8 lu en Windows-1252");
    // Joined exports, one in each set, are counted apart from those read whole in the other set.
    EXPECT_EQ(conversion_note(1, "Windows-1252", {}, 2),
              "\r\n1 fichier lu en Windows-1252\r\n2 fichiers lus en partie en Windows-1252");
    EXPECT_EQ(conversion_note(0, "Windows-1252", {}, 1), "\r\n1 fichier lu en partie en Windows-1252");
    EXPECT_EQ(losses_text({0, 4}), std::string("caract\xE8res absents de Windows-1252 : 0 remplac\xE9, 4 supprim\xE9s"));
    EXPECT_EQ(losses_text({1, 0, 3}),
              std::string("caract\xE8res absents de Windows-1252 : 1 remplac\xE9, 0 supprim\xE9 ; 3 octets hors UTF-8 lus en Windows-1252"));
}
