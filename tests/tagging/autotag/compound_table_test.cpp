/*
 * Checks a table that turns dictionary lines of the form sequence,lemma.category:code into entries
 * stored along a tree of words. add_line cuts up one line; find looks up a whole sequence, while
 * word_number, next, entry_at and continued let a search go down one word at a time. load fills
 * the table from a folder of files reached through a DriveTable, and a bad line or a missing file
 * raises a Failure naming the place. Order matters, since the first line for a given sequence of
 * words is the one kept.
 */
#include "tagging/autotag/compound_table.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

#include <filesystem>
#include <fstream>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

TEST(CompoundTable, DecodesTheAnalysisOfALine) {
    struct Row {
        std::string_view line, sequence, lemme_categorie, code_flexion;
    };
    // An empty lemma stands for the sequence itself. Blanks in the lemma turn into underscores,
    // then one more underscore joins the category: "pomme de terre,.SF:s" has nothing between the
    // comma and the first point, so it gives pomme_de_terre, then _SF, with s as the code. The
    // sequence keeps its blanks.
    const Row rows[] = {
        {"pomme de terre,.SF:s", "pomme de terre", "pomme_de_terre_SF", "s"},
        {"a b,x.J", "a b", "x_J", ""},
        {"saint jean,.N", "saint jean", "saint_jean_N", ""},
        {"cartes bleues,carte bleue.SF:p", "cartes bleues", "carte_bleue_SF", "p"},
        {"x y,lem.CAT:a:b", "x y", "lem_CAT", "a:b"},   // the code is all that follows the first ":"
        {"u v,l.m.J", "u v", "l_m.J", ""},               // the lemma stops at the first "."
        {"p  q,.SM", "p  q", "p__q_SM", ""},            // two blanks: an empty word between them
        {"r s,.:x", "r s", "r_s_", "x"},                // an empty category
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        CompoundTable table;
        table.add_line(row.line, "f.txt", 1);
        const CompoundEntry* e = table.find(row.sequence);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->mots, row.sequence);
        EXPECT_EQ(e->lemme_categorie, row.lemme_categorie);
        EXPECT_EQ(e->code_flexion, row.code_flexion);
    }
}

TEST(CompoundTable, FindsWholeSequencesOnlyAndTheFirstLineOfEqualWords) {
    CompoundTable table;
    table.add_line("a b,x.J", "f.txt", 1);
    table.add_line("a b c d,y.J", "f.txt", 2);
    // Same words as the first line: x_J stays and z_J is dropped, which is why size() is 2 after
    // three calls.
    table.add_line("a b,z.J", "f.txt", 3);
    EXPECT_EQ(table.find("a b")->lemme_categorie, "x_J");
    EXPECT_EQ(table.find("a"), nullptr);
    // The node for "a b c" lies on the way to "a b c d" but carries no entry of its own.
    EXPECT_EQ(table.find("a b c"), nullptr);
    // The final blank adds an empty third word, which does not follow "a b" in the table.
    EXPECT_EQ(table.find("a b "), nullptr);
    EXPECT_EQ(table.find("A b"), nullptr);
    EXPECT_EQ(table.max_words(), 4u);
    EXPECT_EQ(table.size(), 2u);
}

// The walk a search makes: word by word from the root; nothing when some word leaves the tree.
struct Walked {
    bool reached = false;
    const CompoundEntry* entry = nullptr;
    bool continued = false;
};
// Splits at single blanks, and must cut as add_line does for the two to agree: "e  f" gives e, an
// empty word and f, while "e " gives e and an empty word and so stops one step before f.
Walked walk(const CompoundTable& table, std::string_view sequence) {
    std::uint32_t node = CompoundTable::root;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t blank = sequence.find(' ', begin);
        // An unknown word needs no test of its own here, since next() answers no_node for
        // unknown_word.
        node = table.next(node, table.word_number(sequence.substr(begin, blank == std::string_view::npos
                                                                            ? std::string_view::npos
                                                                            : blank - begin)));
        if (node == CompoundTable::no_node) return {};
        if (blank == std::string_view::npos) return {true, table.entry_at(node), table.continued(node)};
        begin = blank + 1;
    }
}

TEST(CompoundTable, AWalkSaysWhetherALongerEntryContinuesTheSequence) {
    CompoundTable table;
    table.add_line("a b c d,y.J", "f.txt", 1);
    // The shorter sequence comes after the longer one, so its entry lands on a node already in the
    // tree and the branch to c must survive.
    table.add_line("a b,x.J", "f.txt", 2);
    table.add_line("e  f,z.J", "f.txt", 3);  // an empty word between the blanks
    table.add_line("b a,w.J", "f.txt", 4);   // words met elsewhere in another order
    table.add_line("a b c d,v.J", "f.txt", 5);  // the same words again: never found
    struct Row {
        std::string_view sequence;
        bool reached;
        const char* lemme;  // nullptr: no entry
        bool continued;
    };
    // "c d" is not reached although both words are known, because c starts no entry. The empty
    // sequence fails the same way: it is read as one empty word, known only after e.
    const Row rows[] = {{"a b", true, "x_J", true},      {"a b c", true, nullptr, true},
                        {"a b c d", true, "y_J", false}, {"a b d", false, nullptr, false},
                        {"a", true, nullptr, true},      {"a b c d e", false, nullptr, false},
                        {"e ", true, nullptr, true},     {"e  f", true, "z_J", false},
                        {"e f", false, nullptr, false},  {"b a", true, "w_J", false},
                        {"b", true, nullptr, true},      {"c d", false, nullptr, false},
                        {"A b", false, nullptr, false},  {"x", false, nullptr, false},
                        {"", false, nullptr, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sequence);
        const Walked w = walk(table, row.sequence);
        EXPECT_EQ(w.reached, row.reached);
        EXPECT_EQ(w.continued, row.continued);
        if (row.lemme)
            EXPECT_TRUE(w.entry && w.entry->lemme_categorie == row.lemme);
        else
            EXPECT_EQ(w.entry, nullptr);
    }
    EXPECT_TRUE(table.has_first_word("a"));
    EXPECT_TRUE(table.has_first_word("b"));
    EXPECT_FALSE(table.has_first_word("c"));  // in an entry, never first
    EXPECT_FALSE(table.has_first_word(""));
    EXPECT_EQ(table.word_number("zz"), CompoundTable::unknown_word);
    EXPECT_EQ(table.next(CompoundTable::root, CompoundTable::unknown_word), CompoundTable::no_node);
}

TEST(CompoundTable, KeepsEveryWordAsTheTablesGrow) {
    // Enough words and entries to make both tables grow several times over.
    CompoundTable table;
    for (int i = 0; i < 3000; ++i) {
        // For i = 37 the line is "w37 w2 x37,.J". The middle words w0 to w6 also begin other
        // entries, so the same word has to work at two depths of the tree.
        const std::string line = "w" + std::to_string(i) + " w" + std::to_string(i % 7) + " x" +
                                 std::to_string(i) + ",.J";
        table.add_line(line, "f.txt", i + 1);
    }
    for (int i = 0; i < 3000; i += 37) {
        const std::string words = "w" + std::to_string(i) + " w" + std::to_string(i % 7) + " x" + std::to_string(i);
        const CompoundEntry* e = table.find(words);
        ASSERT_NE(e, nullptr) << words;
        EXPECT_EQ(e->mots, words);
        // For i = 37 this asks for "w37 w3 x37": three known words, but w3 does not follow w37, so
        // a match on the words without their path would show up here.
        EXPECT_EQ(table.find("w" + std::to_string(i) + " w" + std::to_string((i + 1) % 7) + " x" + std::to_string(i)),
                  nullptr);
    }
    EXPECT_EQ(table.size(), 3000u);
}

TEST(CompoundTable, RefusesLinesItCannotHoldWithTheFileAndTheLine) {
    // The faults of the line layout say what is missing, as every reader of compound lines does; a line
    // holding a separator of the table's own texts is quoted.
    const std::string separators(std::string_view("ligne de composé contenant \"/\" ou \"|\" : "_w));
    // A separator is refused in the sequence, the lemma and the code alike, and the whole line
    // ends the message. The last row splits its literal after \x01 because a hex escape takes in
    // as many hex digits as follow, and would swallow the d and e of "deux".
    const std::pair<std::string_view, std::string> rows[] = {
        {"pomme de terre .SF:s", std::string("ligne de composé sans virgule"_w)},
        {"pomme de terre,SF:s", std::string("analyse de composé sans point"_w)},
        {"un/deux trois,.SM:s", separators + "un/deux trois,.SM:s"},
        {"un|deux trois,.SM:s", separators + "un|deux trois,.SM:s"},
        {"un deux,un/deux.SM:s", separators + "un deux,un/deux.SM:s"},
        {"un deux,.SM:s|p", separators + "un deux,.SM:s|p"},
        {"un\x01" "deux trois,.SM:s", std::string("caractère de contrôle dans la séquence"_w)},
    };
    for (const auto& [line, message] : rows) {
        SCOPED_TRACE(line);
        CompoundTable table;
        try {
            table.add_line(line, "d:/x/3p.txt", 7);
            // Reached only when add_line throws nothing; it records a failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.file(), "d:/x/3p.txt");
            EXPECT_EQ(f.line(), 7);
            EXPECT_EQ(f.what_failed(), message);
        }
    }
}

class CompoundTableLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per test: CTest runs the tests of one fixture at the same time.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string("CompoundTableLoad.") + info->name());
        fs::remove_all(root_);
        folder_ = root_ / "KELMORAN" / "kelmo_res" / "dico" / "comp" / "namb";
        // load stops on a missing file, so empty ones are laid out first and a test then replaces
        // just those it wants filled.
        vd::testing::write_empty_bucket_files(folder_, 2, 8);
        drives_.map('e', root_);
    }
    // Binary mode keeps "\r\n" as given, where text mode on Windows would write "\r\r\n". The
    // temporary stream closes at the end of the statement, so the bytes are written out before
    // load reads them.
    void write(const std::string& name, std::string_view bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    fs::path root_, folder_;
    DriveTable drives_;
};

TEST_F(CompoundTableLoad, ReadsFromEightWordsDownToTwoAndSkipsEmptyLines) {
    // The same words in a file of two words and in a file of three: the file of three is read first.
    write("2e.txt", "en fait,.A\r\n\r\nen outre,.A\r\n");
    // The digit in the name sets the reading order and does not bind the number of words: this
    // two-word line is accepted from 3e.txt, and its M wins over the A of 2e.txt.
    write("3e.txt", "en fait,.M\r\n");
    write("8t.txt", "\r\ntout a b c d e f,.M");  // no line end after the last line
    CompoundTable table;
    table.load(FileSystem(drives_), "e");
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.find("en fait")->lemme_categorie, "en_fait_M");
    EXPECT_EQ(table.find("en outre")->lemme_categorie, "en_outre_A");
    EXPECT_EQ(table.find("tout a b c d e f")->lemme_categorie, "tout_a_b_c_d_e_f_M");
}

TEST_F(CompoundTableLoad, AMissingFileOrAMalformedLineStopsTheLoad) {
    fs::remove(folder_ / "5k.txt");
    CompoundTable table;
    try {
        table.load(FileSystem(drives_), "e");
        ADD_FAILURE() << "loaded without 5k.txt";
    } catch (const Failure& f) {
        // Only the file name is looked for, because the folder before it depends on the scratch
        // directory.
        EXPECT_NE(f.file().find("5k.txt"), std::string::npos);
    }
    // Puts the file back, or the second load would stop at it again before coming to the files of
    // two words.
    write("5k.txt", "");
    write("2p.txt", "pomme,.SF\r\npoire sans virgule\r\n");
    try {
        table.load(FileSystem(drives_), "e");
        ADD_FAILURE() << "loaded a line without a comma";
    } catch (const Failure& f) {
        EXPECT_NE(f.file().find("2p.txt"), std::string::npos);
        // Lines count from 1, and the well-formed line above the bad one passes.
        EXPECT_EQ(f.line(), 2);
    }
}

}  // namespace
