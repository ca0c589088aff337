// The procedures behind the smaller tools of "&Relevés": item selection, descriptor lists, sums,
// extraction, filter, list counts, statistics by part of speech and the proper-noun sort.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "statistics/collections/descriptor_lists.h"
#include "statistics/collections/item_selection.h"
#include "statistics/collections/lexicon_sums.h"
#include "statistics/collections/list_counts.h"
#include "statistics/collections/pos_statistics.h"
#include "statistics/collections/proper_nouns.h"
#include "statistics/collections/releve_progress.h"
#include "statistics/collections/substring_index.h"
#include "statistics/collections/table_extraction.h"
#include "toolkit/user_text.h"
#include "scratch_corpus.h"

using namespace vd;
using vd::testing::ScratchCorpus;

namespace {

// Most frequent first; \xE9 is e acute, \xE8 e grave, \x9C the oe ligature.
constexpr std::string_view forms_lexicon =
    "de\t50\r\nle\t40\r\nParis\t30\r\n2001\t25\r\n-t-il\t20\r\n'hui\t18\r\n\"oui\t17\r\nchat\t15\r\nChat\t14\r\n"
    "\xE9t\xE9\t12\r\nz\xE8" "bre\t10\r\n\x9C" "uf\t9\r\n";
// Words are compared with their case, so Le does not exclude le. What follows a TAB is not part of
// the word: the third line excludes chat.
constexpr std::string_view exclusion_list = "de\r\nLe\r\nchat\tcomment\r\n";
constexpr std::string_view lemmas_lexicon =
    "chat_SM\t10\r\nmanger_V\t8\r\nchats_SMp\t7\r\nle_D\t6\r\nSF\t5\r\npomme_de_terre_SF\t4\r\nbon_J\t3\r\n";

TEST(ItemSelection, KeepsTheFirstEligibleLinesThenSortsThemByCharacterCodes) {
    struct Row {
        const char* name;
        ModeSelection mode;
        bool exclure_nombres;
        std::uint64_t n;
        std::string_view lexique, exclus, expected;
    };
    // The sort follows Unicode, not the Windows-1252 bytes: \xE9 is U+00E9 and \x9C is U+0153, so
    // the e acute comes first although its byte is greater. Capitals come before small letters.
    // For n = 3 the reading keeps le 40, Paris 30 and Chat 14, which the sort turns into Chat,
    // Paris, le.
    const Row rows[] = {
        {"standard list, numbers out: signs, digits and listed words go; a capital listed word spares the small one",
         ModeSelection::standard, true, 100, forms_lexicon, exclusion_list,
         "Chat\t14\r\nParis\t30\r\nle\t40\r\nz\xE8" "bre\t10\r\n\xE9t\xE9\t12\r\n\x9C" "uf\t9\r\n"},
        {"numbers kept: the digit item comes first", ModeSelection::user_list, false, 100, forms_lexicon,
         exclusion_list, "2001\t25\r\nChat\t14\r\nParis\t30\r\nle\t40\r\nz\xE8" "bre\t10\r\n\xE9t\xE9\t12\r\n\x9C" "uf\t9\r\n"},
        {"N stops the reading at the third kept line; fewer lines than N give fewer lines", ModeSelection::standard,
         true, 3, forms_lexicon, exclusion_list, "Chat\t14\r\nParis\t30\r\nle\t40\r\n"},
        {"no list: the first-character test alone", ModeSelection::no_list, true, 4, forms_lexicon,
         exclusion_list, "Paris\t30\r\nchat\t15\r\nde\t50\r\nle\t40\r\n"},
        {"a lexicon as its own exclusion list keeps nothing", ModeSelection::user_list, false, 5, forms_lexicon,
         forms_lexicon, ""},
        {"0 items: an empty file", ModeSelection::standard, true, 0, forms_lexicon, exclusion_list, ""},
        {"categories: SM, V, J and a bare SF; not SMp, D nor a compound lemma", ModeSelection::categories, true, 100,
         lemmas_lexicon, "", "SF\t5\r\nbon_J\t3\r\nchat_SM\t10\r\nmanger_V\t8\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The categories are passed in each row but weigh only in the categories mode: the others
        // keep forms such as Paris, which have none.
        SelectionItems selection{r.mode, r.exclure_nombres, r.n, {"SF", "SM", "V", "J", "R"}};
        EXPECT_EQ(SELECTIONNER_ITEMS(selection, r.exclus, r.lexique, "L.txt"), r.expected);
    }
    EXPECT_EQ(selection_path("d:/c/LEX.txt", "007"), "d:/c/LEX_SL_007.txt");
    // A malformed line raises Failure with the name given for the lexicon and a line number
    // counted from 1; here the second line has no TAB.
    try {
        SELECTIONNER_ITEMS({ModeSelection::standard, true, 10, {}}, "", "chat\t2\r\nsans tabulation\r\n", "L.txt");
        FAIL() << "a line without a TAB was accepted";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "L.txt");
        EXPECT_EQ(f.line(), 2);
    }
}

class ItemTools : public ScratchCorpus {};

TEST_F(ItemTools, DescriptorListsCountTheTextsOfEachValue) {
    // Four header lines make four texts here, five with b.txt. The one with DATE alone is a text
    // without an occurrence, hence 5 and 4. In JOURNALISTE=X the name JOURNAL matches the start
    // and eight characters are dropped, its seven and one for the equals sign, which leaves STE=X;
    // JOURNAL=LIBE on the same line is then not counted.
    write("d:/c/DCP/a.txt", {"<VRDN_ATTR JOURNAL=LEMONDE DATE=2001 >", "texte", "<VRDN_ATTR JOURNALISTE=X JOURNAL=LIBE >",
                             "<VRDN_ATTR DATE=2002 >", "<VRDN_ATTR JOURNAL=lemonde >"});
    write("d:/c/DCP/b.txt", {"<VRDN_ATTR JOURNAL=LEMONDE >"});
    const DescriptorList list = LISTER_DESCRIPTEUR(*files_, "d:/c/DCP", {"a", "b"}, "JOURNAL");
    // A prefix of a longer name takes that piece when it comes first; case makes two values.
    EXPECT_EQ(list.texte, "LEMONDE\t2\r\nSTE=X\t1\r\nlemonde\t1\r\n");
    EXPECT_EQ(list.nb_textes, 5);
    EXPECT_EQ(list.nb_occurrences, 4);
    EXPECT_EQ(list.nb_vocables, 3);

    // No entries is no error: the text is empty and the counts are 0.
    const DescriptorList empty = LISTER_DESCRIPTEUR(*files_, "d:/c/DCP", {}, "JOURNAL");
    EXPECT_EQ(empty.texte, "");
    EXPECT_EQ(empty.nb_textes + empty.nb_occurrences + empty.nb_vocables, 0);
}

TEST_F(ItemTools, DescriptorCountsAboveOneHundredThousandAreWrittenAsTheTop) {
    std::string many;
    // A line shows 100000 at most, so x is written with that, while nb_occurrences keeps the true
    // total of 150,000 + 2.
    for (int i = 0; i < 150000; ++i) many += "<VRDN_ATTR D=x >\r\n";
    many += "<VRDN_ATTR D=y >\r\n<VRDN_ATTR D=y >\r\n";
    files_->create_folder("d:/c/DCP");
    files_->write_file("d:/c/DCP/a.txt", many);
    const DescriptorList list = LISTER_DESCRIPTEUR(*files_, "d:/c/DCP", {"a"}, "D");
    EXPECT_EQ(list.texte, "x\t100000\r\ny\t2\r\n");
    EXPECT_EQ(list.nb_occurrences, 150002);
}

TEST_F(ItemTools, LexiconSumAddsThePartialsAndSortsByFrequencyThenWalkOrder) {
    write("d:/c/PARTIELS/a.txt", {"chat\t2", "zz\t1", "chien\t3"});
    write("d:/c/PARTIELS/b.txt", {"chat\t2", "ab\t7"});
    write("d:/c/PARTIELS/c.txt", {"chat\t2", "chien\t4", "x\t0"});
    const LexiconSum sum = sum_lexicons(*files_, "d:/c/PARTIELS", {"a", "b", "c"});
    // 2 + 2 + 2 among the items above 5; the two 7s by length class; the total of 0 dropped.
    EXPECT_EQ(sum.texte, "ab\t7\r\nchien\t7\r\nchat\t6\r\nzz\t1\r\n");
    EXPECT_EQ(sum.nb_occurrences, 21);
    // x is counted as a fifth item although its total of 0 keeps it out of the four lines written.
    EXPECT_EQ(sum.nb_vocables, 5);
    // A frequency that is not a number stops the sum instead of counting as 0.
    write("d:/c/PARTIELS/bad.txt", {"chat\tdeux"});
    EXPECT_THROW(sum_lexicons(*files_, "d:/c/PARTIELS", {"bad"}), Failure);
}

// Partial lexicons come from the user, made by the workbench or by another tool: each is read in its own
// set, so that one item saved in UTF-8 (with a byte-order mark) and in Windows-1252 sums as one.
TEST_F(ItemTools, LexiconSumReadsEachPartialInItsOwnSet) {
    files_->create_folder("d:/c/PARTIELS");
    // \xC5\x93 is the oe ligature in UTF-8 and \x9C in Windows-1252, so once both files are in one
    // set the first item is 3 + 1 and the second 2 + 1. The literal is cut after the byte-order
    // mark because the c would be read as a hexadecimal digit.
    files_->write_file("d:/c/PARTIELS/utf8.txt", "\xEF\xBB\xBF" "c\xC5\x93ur\t3\r\n\xC3\xA9t\xC3\xA9\t2\r\n");
    files_->write_file("d:/c/PARTIELS/ansi.txt", "c\x9Cur\t1\r\n\xE9t\xE9\t1\r\n");
    CharsetTally read;
    const LexiconSum sum = sum_lexicons(*files_, "d:/c/PARTIELS", {"utf8", "ansi"}, &read);
    EXPECT_EQ(sum.texte, "c\x9Cur\t4\r\n\xE9t\xE9\t3\r\n");
    EXPECT_EQ(sum.nb_occurrences, 7);
    EXPECT_EQ(sum.nb_vocables, 2);
    EXPECT_EQ(read.utf8, 1);
    EXPECT_EQ(read.windows_1252, 1);
}

TEST_F(ItemTools, MatrixSumRoundsEachAdditionHalvesToEven) {
    files_->create_folder("d:/m");
    // Values have a decimal comma. The sum starts from 0 and is rounded after each matrix: 1,5
    // taken twice gives 2, then 3.5 gives 4, where one rounding at the end would give 3.
    files_->write_file("d:/m/m1.txt", "\tA\tB\r\nr1\t1\t0,5\r\nr2\t1,5\t2\r\n");
    files_->write_file("d:/m/m3.txt", "\tX\tY\r\nq\t1\t1\r\nq2\t0\t0\r\n");
    files_->write_file("d:/m/narrow.txt", "\tA\r\nr1\t1\r\nr2\t1\r\n");
    // With itself: halves go to 0 at each addition, 1,5 twice gives 2 then 4.
    EXPECT_EQ(add_matrices(*files_, {"d:/m/m1.txt", "d:/m/m1.txt"}), "\tA\tB\r\nr1\t2\t0\r\nr2\t4\t4\r\n");
    // 0,5 onto 1 gives 2; the labels are those of the first matrix.
    EXPECT_EQ(add_matrices(*files_, {"d:/m/m3.txt", "d:/m/m1.txt"}), "\tX\tY\r\nq\t2\t2\r\nq2\t2\t2\r\n");
    // A single matrix is rounded too, because it is added to 0: 0,5 gives 0 and 1,5 gives 2.
    EXPECT_EQ(add_matrices(*files_, {"d:/m/m1.txt"}), "\tA\tB\r\nr1\t1\t0\r\nr2\t2\t2\r\n");
    try {
        // The second matrix has one column against two. The Failure names the file that does not
        // fit, not the first matrix, which sets the shape.
        add_matrices(*files_, {"d:/m/m1.txt", "d:/m/narrow.txt"});
        FAIL() << "a matrix of another shape was added";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "d:/m/narrow.txt");
    }
}

TEST_F(ItemTools, ExtractionListsThePairsFromTheThresholdWithoutThePivotItself) {
    files_->create_folder("d:/AFC_MICRO/p");
    // chat/chat has the highest count, 5, and is still left out as the pivot with itself. At
    // threshold 1 the cells with 0 fall too, which leaves three pairs.
    files_->write_file("d:/AFC_MICRO/p/MICRO_BRUT.txt", "\tchat\tchien\tgris\r\nchat\t5\t1\t0\r\nchien\t1\t0\t2\r\n");
    // The last field of an extracted line is the text of the cell at the same place in this table:
    // 4,25 for chien/gris.
    files_->write_file("d:/AFC_MICRO/p/MICRO_ECARTS.txt",
                       "\tchat\tchien\tgris\r\nchat\t9,5\t1,2\t-0,5\r\nchien\t1,2\t-3\t4,25\r\n");
    EXPECT_EQ(extract_table(*files_, "d:/AFC_MICRO/p/MICRO_BRUT.txt", 1),
              "chat\tchien\t1\t1,2\r\nchien\tchat\t1\t1,2\r\nchien\tgris\t2\t4,25\r\n");
    // The threshold is inclusive: chien/gris with exactly 2 stays, the pairs with 1 go.
    EXPECT_EQ(extract_table(*files_, "d:/AFC_MICRO/p/MICRO_BRUT.txt", 2), "chien\tgris\t2\t4,25\r\n");
    EXPECT_EQ(extraction_folder("d:/AFC_MICRO/p/MICRO_BRUT.txt"), "d:/AFC_MICRO/p/MICRO_BRUT");

    files_->create_folder("d:/AFC_MICRO/q");
    // MICRO_ECARTS.txt lacks the row b, so the extraction from MICRO_BRUT.txt fails under the name
    // of that companion. AUTRE.txt has the very text of MICRO_BRUT.txt, so it is refused for its
    // name and not for its content.
    files_->write_file("d:/AFC_MICRO/q/MICRO_BRUT.txt", "\ta\r\nb\t1\r\n");
    files_->write_file("d:/AFC_MICRO/q/MICRO_ECARTS.txt", "\ta\r\n");
    files_->write_file("d:/AFC_MICRO/q/AUTRE.txt", "\ta\r\nb\t1\r\n");
    struct Bad {
        const char* path;
        const char* named;
    };
    for (const Bad& b : {Bad{"d:/AFC_MICRO/q/AUTRE.txt", "d:/AFC_MICRO/q/AUTRE.txt"},
                         Bad{"d:/AFC_MICRO/q/MICRO_BRUT.txt", "d:/AFC_MICRO/q/MICRO_ECARTS.txt"}}) {
        SCOPED_TRACE(b.path);
        try {
            extract_table(*files_, b.path, 1);
            FAIL() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.file(), b.named);
        }
    }
}

TEST(LexiconFilter, KeepsItemsHoldingBeginningOrEndingWithTheString) {
    constexpr std::string_view lexique = "chat\t5\r\nchaton\t3\r\nachat\t2\r\nch\t1\r\nChat\t1\r\n";
    struct Row {
        const char* chaine;
        FilterPosition position;
        std::string_view expected;
    };
    // chaton starts with chat, achat ends with it, and Chat is another item because case counts.
    // An empty string ends each item, so the lexicon comes back whole.
    const Row rows[] = {
        {"chat", FilterPosition::anywhere, "chat\t5\r\nchaton\t3\r\nachat\t2\r\n"},
        {"chat", FilterPosition::start, "chat\t5\r\nchaton\t3\r\n"},
        {"chat", FilterPosition::end, "chat\t5\r\nachat\t2\r\n"},
        {"", FilterPosition::end, lexique},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.chaine);
        EXPECT_EQ(filter_lexicon_lines(lexique, r.chaine, r.position), r.expected);
    }
    // A code is one exact capital: a small letter or a blank after it gives no position.
    EXPECT_EQ(position_code("D"), FilterPosition::start);
    EXPECT_EQ(position_code("i"), std::nullopt);
    EXPECT_EQ(position_code("I "), std::nullopt);
    // The string sits between two underscores, so an empty one leaves them side by side. The
    // characters / and :, which have a meaning in a path, become underscores.
    EXPECT_EQ(filter_path("d:/x/L.txt", "", "I"), "d:/x/L_FILTRE__I.txt");
    EXPECT_EQ(filter_path("d:/x/L.txt", "a/b:c", "F"), "d:/x/L_FILTRE_a_b_c_F.txt");
}

TEST(ListCounts, LooksEachLineUpAsTheTaggedTextsSpellIt) {
    // chat is there twice, with 5 and then 9. The lexicon mixes coeur in two letters with n\x9Cud
    // in one, so both sides have to be brought to the two-letter spelling before they are
    // compared.
    constexpr std::string_view lexique = "chat\t5\r\nChien\t3\r\nchat\t9\r\ncoeur\t27\r\nOEuvre\t4\r\nn\x9Cud\t2\r\n";
    struct Row {
        const char* name;
        std::string_view line, answer;
    };
    const Row rows[] = {
        {"as written; the first lexicon line counts", "chat", "5"},
        {"another case is another word", "chien", "INCONNU"},
        {"the blanks at its ends are no part of the word", " chat \t", "5"},
        {"nor is a no-break space typed at its end", "chat\xA0", "5"},
        {"an empty line", "", "INCONNU"},
        {"a ligature spelt as the tagged texts spell it", "c\x9Cur", "27"},
        {"a capital ligature", "\x8Cuvre", "4"},
        {"a ligature of another tool's lexicon", "noeud", "2"},
        {"the ligature keeps the case of the line", "C\x9Cur", "INCONNU"},
    };
    // The rows are joined into one list, so a single call answers them all and their order is
    // tested too.
    std::string liste, expected;
    for (const Row& r : rows) {
        liste.append(r.line).append("\r\n");
        expected.append(vd::trim_typed_blanks(r.line)).append("\t").append(r.answer).append("\r\n");
    }
    // Each line is written back as the user meant it: without the blanks typed around it.
    EXPECT_EQ(frequencies_on_list(lexique, "L.txt", liste), expected);
    EXPECT_EQ(quant_path("d:/x/mots.txt"), "d:/x/mots_QUANT.txt");
    // Here the lexicon lacks the TAB, which is an error whatever the list asks.
    EXPECT_THROW(frequencies_on_list("chat 5\r\n", "L.txt", liste), Failure);
}

TEST_F(ItemTools, PosStatisticsCountsCategoryAndInflectionPerClass) {
    // Only avant, chat, il and chats are counted. est has two lemmas, gris a lemma without
    // category, and the PC and MC tags are passed over: the MC word is an R like avant, yet R_
    // stays at 1. avant and il have no x, hence nothing after the underscore in R_ and P_.
    write("d:/c/SORVEN_TT/t1.txt",
          {"<M f=avant l=avant_R >avant", "<VRDN_ATTR JOURNAL=SOIR DATE=1995-03-12 >",
           "<M f=chat l=chat_SM x=ms >chat <M f=est l=etre_V/est_SM x=3a >est <M f=gris l=gris >gris <M f=il l=il_P "
           ">il<PC f=. l=PT >. <MC f=a_b l=a_b_R >a b",
           "", "<M f=chats l=chat_SM x=mp >chats"});
    write("d:/c/SORVEN_TT/t2.txt", {"<VRDN_ATTR JOURNAL=QUOTIDIEN DATE=1996-01-02 >", "<M f=chat l=chat_SM x=ms >chat"});
    // Journal and year are those of t1, so both texts share a column: SM_ms is 1 + 1 = 2 under
    // 1995 and under SOIR.
    write("d:/c/SORVEN_TT/t3.txt", {"<VRDN_ATTR JOURNAL=SOIR DATE=1995-07-14 >", "<M f=chien l=chien_SM x=ms >chien"});
    struct Row {
        PosStatistics options;
        std::string_view expected;
    };
    // With AUCUN each text is a class, numbered in list order. The number cuts the value: 4 keeps
    // 1995 of 1995-03-12, 0 keeps SOIR whole. R_ keeps its row even when its counts are 0. No
    // header has LIEU, so there are no columns and each row is its name alone.
    const Row rows[] = {
        {{"AUCUN", 0}, "\t1\t2\t3\r\nR_\t1\t0\t0\r\nSM_ms\t1\t1\t1\r\nP_\t1\t0\t0\r\nSM_mp\t1\t0\t0\r\n"},
        // The word before the first header counts nowhere.
        {{"DATE", 4}, "\t1995\t1996\r\nR_\t0\t0\r\nSM_ms\t2\t1\r\nP_\t1\t0\r\nSM_mp\t1\t0\r\n"},
        {{"JOURNAL", 0}, "\tSOIR\tQUOTIDIEN\r\nR_\t0\t0\r\nSM_ms\t2\t1\r\nP_\t1\t0\r\nSM_mp\t1\t0\r\n"},
        {{"LIEU", 0}, "\r\nR_\r\nSM_ms\r\nP_\r\nSM_mp\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.options.critere);
        NoReleveProgress progress;
        EXPECT_EQ(statistics_by_pos(*files_, "d:/c", {"t1", "t2", "t3"}, r.options, progress), r.expected);
    }
}

TEST(ProperNouns, KeepsCapitalisedItemsNotMetEarlierInSmallLetters) {
    struct Row {
        const char* name;
        std::string_view lexique, expected;
    };
    // The third column is the length of the item: 5 for Paris, 6 for OEdipe with OE as two
    // letters. ONU, all capitals, goes, while McDonald with two stays. Only the lines above can
    // drop an item: lille drops Lille, but paris comes too late for Paris.
    const Row rows[] = {
        {"Paris above paris, Lille below lille, Nantes alone, ONU, McDonald, the oe ligature, a number",
         "Paris\t10\r\nlille\t9\r\nparis\t8\r\nLille\t7\r\nNantes\t6\r\nONU\t5\r\nMcDonald\t4\r\n\x9C" "dipe\t3\r\n"
         "\x8C" "dipe\t2\r\nmaison\t2\r\n2001\t1\r\n",
         "Paris\t10\t5\r\nNantes\t6\t6\r\nMcDonald\t4\t8\r\n"},
        {"a longer small item above: parisien drops Paris", "parisien\t3\r\nParis\t2\r\n", ""},
        {"a further TAB ends the frequency", "Lyon\t3\tx\r\n", "Lyon\t3\t4\r\n"},
        // The texts spell the capital ligature "OE": "oeuvre" above drops "OEuvre", below keeps it.
        {"OE as the texts write it", "oeuvre\t9\r\nOEuvre\t3\r\nOEdipe\t2\r\n", "OEdipe\t2\t6\r\n"},
        {"OE above its small form", "OEuvre\t9\r\noeuvre\t3\r\n", "OEuvre\t9\t6\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(select_proper_nouns(r.lexique, "L.txt"), r.expected);
    }
}

TEST(SubstringIndex, FindsTheFirstOccurrenceAsAScanWould) {
    // A fixed seed and a plain modulo, without a distribution object, give the same text and
    // patterns with each standard library.
    std::mt19937 random(7);
    std::string text;
    // A small alphabet with bytes above 127, so that patterns repeat often.
    constexpr std::string_view alphabet = "ab\xE9\x9C\t\r\n";
    for (int i = 0; i < 5000; ++i) text += alphabet[random() % alphabet.size()];
    const SubstringIndex index(text);
    for (int i = 0; i < 3000; ++i) {
        std::string pattern;
        // With seven characters in the alphabet, patterns of up to three are almost sure to be in
        // the text and those of six or more seldom are, so both outcomes are tested.
        const std::size_t length = 1 + random() % 8;
        for (std::size_t k = 0; k < length; ++k) pattern += alphabet[random() % alphabet.size()];
        const std::size_t expected = text.find(pattern);
        const auto found = index.first(pattern);
        // Presence is compared first, and the position is read only when there is one.
        ASSERT_EQ(found.has_value(), expected != std::string::npos) << i;
        if (found) {
            ASSERT_EQ(*found, expected) << i;
        }
    }
    EXPECT_EQ(SubstringIndex("").first("a"), std::nullopt);
}

}  // namespace
