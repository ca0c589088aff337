/*
 * Checks the marking of dictionary compounds in tagged text at two levels. The lower level gives
 * lines and texts straight to a marker over a small in-memory table, and compares output and
 * counts with hand-written rows, with a line-by-line marking, and with a second search on plain
 * strings fed the same random dictionaries and lines. The upper level runs the menu command over a
 * scratch copy of the corpus, then reads back the texts, their backups and the message box. There,
 * files are changed before the application starts, and a dialog answer is queued before the
 * command that asks for it.
 */
#include "tagging/autotag/compound_marking.h"

#include <gtest/gtest.h>

#include <random>

#include "compound_fixture.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/automatic_pass.h"
#include "toolkit/case_rules.h"
#include "toolkit/shown_path.h"
#include "toolkit/string_split.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

using namespace vd;
using vd::testing::CompoundFixture;
namespace fs = std::filesystem;

namespace {

// The lines are numbered from 1 under one made-up file name and added in the order given, as if
// read from a single dictionary file.
CompoundTable table_of(std::initializer_list<std::string_view> lines) {
    CompoundTable table;
    long n = 0;
    for (std::string_view line : lines) table.add_line(line, "test.txt", ++n);
    return table;
}

TEST(CompoundMarker, MarksTheDictionarySequencesOfALine) {
    // The entries overlap: "a b" is the start of "a b c", and "b c" begins inside it, so the rows
    // can tell shortest-first and left-to-right choices apart. The literal is cut after \xE9
    // because the c of "cole" is a hex digit and would be read as part of the escape.
    const CompoundTable table = table_of({"pomme de terre,.SF:s", "a b c,y.J", "a b,x.J", "saint jean,.N",
                                          "Paris plage,.SF:s", "en fait,.A", "b c,z.J",
                                          "\xE9" "cole normale,.N", "# b,.J"});
    struct Row {
        std::string_view name, line, expected;
        // A position is a word directly followed by another word when the visit reaches it,
        // whether or not an entry starts there; found counts matched entries, marked or not. For a
        // b c d, "a b" is marked, b is never visited, and c is searched in vain: 2 positions, 1
        // found.
        std::int64_t positions, found;
    };
    const Row rows[] = {
        {"the gaps of the members follow the compound, a blank before each",
         "<M f=Pomme >Pomme <M f=de >de <M f=terre >terre",
         "<MC f=Pomme_de_terre l=pomme_de_terre_SF flex=s >Pomme  de  terre", 1, 1},
        {"the shortest sequence wins; the visit goes on after the compound",
         "<M f=a >a <M f=b >b <M f=c >c", "<MC f=a_b l=x_J >a  b <M f=c >c", 1, 1},
        {"a capitalised proper noun is marked", "<M f=Saint >Saint <M f=Jean >Jean",
         "<MC f=Saint_Jean l=saint_jean_N >Saint  Jean", 1, 1},
        {"a proper noun in small letters is found, not marked, and no other compound is tried",
         "<M f=saint >saint <M f=jean >jean", "<M f=saint >saint <M f=jean >jean", 1, 1},
        {"a capital from 192 up counts", "<M f=\xC9" "cole >\xC9" "cole <M f=normale >normale",
         "<MC f=\xC9" "cole_normale l=\xE9" "cole_normale_N >\xC9" "cole  normale", 1, 1},
        {"a word written # is taken for no word", "<M f=# ># <M f=b >b", "<M f=# ># <M f=b >b", 0, 0},
        {"punctuation between two words stops the sequence", "<M f=a >a<PC f=, l=V > , <M f=b >b",
         "<M f=a >a<PC f=, l=V > , <M f=b >b", 0, 0},
        {"a compound tag between two words stops it too", "<M f=a >a <MC f=x_y l=x_y_N >x y <M f=b >b",
         "<M f=a >a <MC f=x_y l=x_y_N >x y <M f=b >b", 0, 0},
        {"a sequence cut before its end by a sign finds nothing",
         "<M f=pomme >pomme <M f=de >de<PC f=. l=PT >.", "<M f=pomme >pomme <M f=de >de<PC f=. l=PT >.", 1, 0},
        {"a dictionary word with a capital never matches", "<M f=Paris >Paris <M f=plage >plage",
         "<M f=Paris >Paris <M f=plage >plage", 1, 0},
        {"a word at the end of the line starts no search", "<M f=a >a", "<M f=a >a", 0, 0},
        {"a word tag that is not <M is no word", "<M f=a >a <MN f=b >b", "<M f=a >a <MN f=b >b", 0, 0},
        {"overlapping compounds: the first position wins", "<M f=a >a <M f=b >b <M f=c >c <M f=d >d",
         "<MC f=a_b l=x_J >a  b <M f=c >c <M f=d >d", 2, 1},
        {"a later position after an unmarked one", "<M f=le >le <M f=b >b <M f=c >c",
         "<M f=le >le <MC f=b_c l=z_J >b  c", 2, 1},
        {"other attributes of the members do not matter; text before the first tag stays",
         "  <M f=En l=en_P x=ms >En <M f=fait fz=1 >fait",
         "  <MC f=En_fait l=en_fait_A >En  fait", 1, 1},
        {"a line without tags is kept", "<VRDN_ATTR N=1 >", "<VRDN_ATTR N=1 >", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Counts add up over the life of a marker, so each row needs a new one.
        CompoundMarker marker(table);
        std::string out;
        marker.mark_line(row.line, out);
        EXPECT_EQ(out, row.expected);
        EXPECT_EQ(marker.counts().positions_cherchees, row.positions);
        EXPECT_EQ(marker.counts().composes_trouves, row.found);
        // A second run marks nothing new.
        std::string again;
        // A marked compound is an MC tag, which the search does not take for a word, so it can
        // neither match again nor be the start of a longer compound.
        CompoundMarker(table).mark_line(out, again);
        EXPECT_EQ(again, out);
    }
}

TEST(CompoundMarker, ATextLosesItsEmptyLinesAndEveryLineEndsWithCrLf) {
    const CompoundTable table = table_of({"a b,x.J"});
    CompoundMarker marker(table);
    std::string out;
    // CR LF, a lone LF and a lone CR each end a line here, which leaves three non-empty lines. The
    // middle one has a single word and adds no position, hence 1 + 0 + 1 = 2. The last line has no
    // end in the input and still gets CR LF.
    marker.mark_text("<M f=a >a <M f=b >b\r\n\r\n\n<M f=c >c\r<M f=a >a <M f=b >b", out);
    EXPECT_EQ(out, "<MC f=a_b l=x_J >a  b\r\n<M f=c >c\r\n<MC f=a_b l=x_J >a  b\r\n");
    EXPECT_EQ(marker.counts().positions_cherchees, 2);
    EXPECT_EQ(marker.counts().composes_trouves, 2);
}

TEST(CompoundMarker, CutsLinesAsTheLineSplitterDoes) {
    // Every mix of line ends: the text marked is each non-empty line of split_lines, marked and ended
    // by CR LF.
    const CompoundTable table = table_of({"a b,x.J"});
    const std::string_view texts[] = {"",
                                      "\r\n\r\n",
                                      "\n\r",
                                      "<M f=a >a <M f=b >b",
                                      "\r<M f=a >a <M f=b >b\r\r\n<M f=c >c\n\r<M f=a >a <M f=b >b\n",
                                      "x\ry\nz\r\nw\n\n\r\r",
                                      "<M f=a >a\r\n<M f=b >b"};
    for (const std::string_view text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        CompoundMarker marker(table);
        std::string out;
        marker.mark_text(text, out);
        CompoundMarker by_line(table);
        std::string expected;
        std::vector<std::string_view> lines;
        split_lines(text, lines);
        for (const std::string_view line : lines) {
            if (line.empty()) continue;
            // mark_line appends to its output and writes no line end, so the whole text can grow
            // in one string with CR LF added after each line.
            by_line.mark_line(line, expected);
            expected += "\r\n";
        }
        EXPECT_EQ(out, expected);
        EXPECT_EQ(marker.counts().positions_cherchees, by_line.counts().positions_cherchees);
    }
}

// The search as the dictionary's information texts carry it: for each first word, "|" then, per compound
// in load order, its words, "/", lemma and category, "/", inflection code, "|"; a search of "|" +
// sequence + "/" at each added word; the entry cut at "/".
class LiteralSearch {
public:
    // Turns "pomme de terre,.SF:s" into the entry "pomme de terre/pomme_de_terre_SF/s|" under the
    // key "pomme". The line must have a comma with a non-empty analysis after it, since the first
    // character of the analysis is read unchecked.
    void add(std::string_view line) {
        const std::size_t comma = line.find(',');
        const std::string words(line.substr(0, comma));
        const std::string_view analysis = line.substr(comma + 1);
        StringSplit pieces;
        DECOUPER_CHAINE(words, " ", pieces);
        std::string lemma;
        // An analysis that starts with a dot names no lemma: the lemma is then the words
        // themselves joined by "_". Otherwise it is the text before the dot, as x in "x.J".
        if (analysis.front() == '.') {
            for (std::size_t i = 0; i < pieces.size(); ++i) lemma += (i ? "_" : "") + std::string(pieces[i]);
        } else {
            lemma = analysis.substr(0, analysis.find('.'));
        }
        const std::string_view rest = analysis.substr(analysis.find('.') + 1);
        // The inflection code is optional. "A" and "A:" both end with an empty code, and the tag
        // then gets no flex attribute.
        const std::size_t colon = rest.find(':');
        std::string info = words + "/" + lemma + "_" + std::string(rest.substr(0, colon)) + "/" +
                           (colon == std::string_view::npos ? "" : std::string(rest.substr(colon + 1))) + "|";
        const std::string key(pieces[0]);
        // Each entry ends with the bar that opens the next, so only the first of a key needs a bar
        // in front. "a b c,y.J" then "a b,x.J" give "|a b c/y_J/|a b/x_J/|". If a sequence is
        // added twice, the search meets the first one loaded.
        for (auto& [k, existing] : infos_)
            if (k == key) {
                existing += info;
                return;
            }
        infos_.emplace_back(key, "|" + info);
    }

    // Adds to the caller's two counts rather than setting them, so one pair can serve many lines.
    // The four working lists are edited in place: tags, forms and written stay parallel, and gaps
    // has one element more, gaps[0] being the text before the first tag and gaps[i + 1] the text
    // after tag i.
    std::string mark_line(std::string_view line, std::int64_t& positions, std::int64_t& found) const {
        LineSplit split;
        split_tagged_line(line, line_split_tagging, split);
        std::vector<std::string> tags(split.tags.begin(), split.tags.end());
        std::vector<std::string> gaps(split.gaps.begin(), split.gaps.end());
        std::vector<std::string> forms, written;
        for (const std::string& tag : tags) {
            // The blank after M matters: without it MC and MN tags would pass for words. "#" marks
            // a tag that is no word, so a word whose own form is "#" is shut out as well.
            if (tag.rfind("<M ", 0) != 0) {
                forms.push_back("#");
                written.push_back("");
                continue;
            }
            // Two spellings are kept: the lowered one is compared with the dictionary, the one
            // from the text goes into the new tag and decides whether there is a capital.
            const ParsedTag p = ANALYSER_BALISE(tag);
            std::string mot(p.forme_balise);
            MINUSCULISER(mot);
            forms.push_back(mot);
            written.emplace_back(p.forme_balise);
        }
        // Written as i + 1 < size so that a line without tags does not wrap below zero. The size
        // is read again at each turn because a match removes tags.
        for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
            if (forms[i] == "#" || forms[i + 1] == "#") continue;
            ++positions;
            const std::string* info = nullptr;
            for (const auto& [k, text] : infos_)
                if (k == forms[i]) {
                    info = &text;
                    break;
                }
            if (!info) continue;
            std::string sequence = forms[i];
            // The sequence grows by one word at a time and the first match ends the loop, which is
            // why the shortest compound wins. It never crosses a tag that is no word.
            for (std::size_t k = i + 1; k < tags.size() && forms[k] != "#"; ++k) {
                sequence += " " + forms[k];
                // The bar and the slash force a match on a whole sequence: "|a b/" is not found in
                // "|a b c/y_J/|".
                const std::size_t at = info->find("|" + sequence + "/");
                if (at == std::string::npos) continue;
                // Counted before the test for a capital, so a proper noun in small letters is
                // found without being marked.
                ++found;
                const std::string entry = info->substr(at + 1, info->find('|', at + 1) - at - 1);
                StringSplit parts;
                DECOUPER_CHAINE(entry, "/", parts);
                const std::string lc(parts[1]), flex(parts[2]);
                // Read as unsigned because a plain char may be signed, and a byte such as 0xC9
                // (201) would then be negative and miss the range 192 to 223. An empty form gives
                // 0, which is no capital.
                const unsigned char first = written[i].empty() ? 0 : static_cast<unsigned char>(written[i][0]);
                const bool capital = (first >= 65 && first <= 90) || (first >= 192 && first <= 223);
                // Leaving the loop here also gives up the longer sequences from this word; the
                // visit goes on with the next word.
                if (lc.size() >= 2 && lc.ends_with("_N") && !capital) break;
                std::string tag = "<MC f=" + written[i];
                for (std::size_t m = i + 1; m <= k; ++m) tag += "_" + written[m];
                tag += " l=" + lc + (flex.empty() ? "" : " flex=" + flex) + " >";
                tags[i] = tag;
                // Folds the members' gaps into the first one before they are erased: "Pomme ", "de
                // " and "terre" become "Pomme  de  terre", with two blanks because each gap keeps
                // its own and gets one more in front.
                for (std::size_t m = i + 1; m <= k; ++m) gaps[i + 1] += " " + gaps[m + 1];
                // Members i + 1 to k go, but gaps i + 2 to k + 1, as gaps are shifted by one. With
                // i = 0 and k = 2, three tags and four gaps become one tag and two gaps. The next
                // turn then lands on the word after the compound.
                tags.erase(tags.begin() + static_cast<long>(i) + 1, tags.begin() + static_cast<long>(k) + 1);
                gaps.erase(gaps.begin() + static_cast<long>(i) + 2, gaps.begin() + static_cast<long>(k) + 2);
                forms.erase(forms.begin() + static_cast<long>(i) + 1, forms.begin() + static_cast<long>(k) + 1);
                written.erase(written.begin() + static_cast<long>(i) + 1, written.begin() + static_cast<long>(k) + 1);
                forms[i] = "#";
                break;
            }
        }
        std::string out = gaps[0];
        for (std::size_t i = 0; i < tags.size(); ++i) out += tags[i] + gaps[i + 1];
        return out;
    }

private:
    // One pair per first word, in order of first appearance: the word, then its information text.
    std::vector<std::pair<std::string, std::string>> infos_;
};

TEST(CompoundMarker, GivesWhatTheSearchInTheInformationTextsGives) {
    // The fixed seed makes a failure repeat with the same standard library; the distributions may
    // draw other values under another one.
    std::mt19937 random(20240102);
    // Besides plain words the list holds cases that are easy to get wrong: an empty word, a
    // capital that lowered text can never match, and "#".
    const std::vector<std::string> dictionary_words = {"a", "b", "c", "de", "", "A", "\xE9t\xE9", "#"};
    const std::vector<std::string> analyses = {".SF:s", "x.N", "y.J", ".N", "z.SM:p", ".A:"};
    const std::vector<std::string> text_words = {"a", "b", "c", "de", "De", "A", "B", "\xC9t\xE9", "Et", "", "#"};
    // The list must not be empty, or size() - 1 would wrap around.
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    std::int64_t total_found = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        CompoundTable table;
        LiteralSearch literal;
        const int entries = std::uniform_int_distribution<int>(1, 12)(random);
        for (int e = 0; e < entries; ++e) {
            std::string words = pick(dictionary_words);
            const int count = std::uniform_int_distribution<int>(2, 4)(random);
            for (int w = 1; w < count; ++w) words += " " + pick(dictionary_words);
            const std::string line = words + "," + pick(analyses);
            // Both searches get the same lines in the same order, so repeated sequences must be
            // settled alike.
            table.add_line(line, "t.txt", e + 1);
            literal.add(line);
        }
        // One marker serves the 100 lines of the round, so its totals are comparable with the two
        // counts that the literal search adds to.
        CompoundMarker marker(table);
        std::int64_t positions = 0, found = 0;
        for (int l = 0; l < 100; ++l) {
            std::string line;
            const int tokens = std::uniform_int_distribution<int>(0, 9)(random);
            for (int t = 0; t < tokens; ++t) {
                // About eight tokens in ten are words, which leaves runs long enough for compounds
                // of two to four words; the others are signs and ready-made compounds that must
                // cut a sequence.
                const int kind = std::uniform_int_distribution<int>(0, 9)(random);
                if (kind == 0) {
                    line += "<PC f=, l=V > , ";
                } else if (kind == 1) {
                    line += "<MC f=a_b l=a_b_N >a b ";
                } else {
                    const std::string w = pick(text_words);
                    line += "<M f=" + w + " >" + w + " ";
                }
            }
            std::string out;
            marker.mark_line(line, out);
            EXPECT_EQ(out, literal.mark_line(line, positions, found)) << line;
        }
        EXPECT_EQ(marker.counts().positions_cherchees, positions);
        EXPECT_EQ(marker.counts().composes_trouves, found);
        total_found += found;
    }
    EXPECT_GT(total_found, 200);  // the rounds do reach compounds
}

// "Composés" through the tagging window's menu, over the fixture corpus.
class MarkingCommand : public CompoundFixture {};

TEST_F(MarkingCommand, RewritesEveryTextAfterItsBackupAndReportsBothTotals) {
    start();
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    EXPECT_EQ(choose("smn_cmp"), Outcome::completed);
    for (const char* name : {"texte1.txt", "texte2.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(disk(fs::path("d/corpus/SORVEN_TT") / name),
                  fixture(fs::path("corpus_compounds/expected/SORVEN_TT") / name));
        // The backup must equal the fixture as it was before marking, not the rewritten text.
        EXPECT_EQ(disk(fs::path("d/corpus/SORVEN_TT/AVANT_COMP") / name),
                  fixture(fs::path("corpus_compounds/SORVEN_TT") / name));
    }
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    // The box names SORVEN_TT, where the marked texts and their backup went.
    EXPECT_EQ(dialogs_.messages()[0], std::string("Terminé en 1 secondes. 10 mots, 7 composés N\r\n"_w) +
                                          written_in_folder(form2().services.files, "d:/corpus/SORVEN_TT"));
    EXPECT_EQ(form2().mode_revision, "automate_composes_1");
    EXPECT_EQ(form2().dossier_liste, "d:/corpus");

    // A second run finds the compounds marked: nothing new. The first backup stays as it was; the
    // marked texts go to a folder of the run's own.
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    EXPECT_EQ(choose("smn_cmp"), Outcome::completed);
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/texte1.txt"), fixture("corpus_compounds/expected/SORVEN_TT/texte1.txt"));
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/AVANT_COMP/texte1.txt"), fixture("corpus_compounds/SORVEN_TT/texte1.txt"));
    // This backup holds marked text, since that is what the second run found in place. The exact
    // folder name, like the duration in the box, can only be expected under a clock that gives the
    // same times on every run.
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/AVANT_COMP/20240102_030405/texte1.txt"),
              fixture("corpus_compounds/expected/SORVEN_TT/texte1.txt"));
    // Compounds found can stay above zero while the text does not change, because a proper noun in
    // small letters is found on each run and left unmarked. A count of 1 takes the singular
    // "composé".
    EXPECT_EQ(dialogs_.messages().back(), std::string("Terminé en 1 secondes. 3 mots, 1 composé N\r\n"_w) +
                                              written_in_folder(form2().services.files, "d:/corpus/SORVEN_TT"));
}

TEST_F(MarkingCommand, ANameListedTwiceKeepsTheBackupOfTheTextAsItWas) {
    // Both lines name the same text in different letter case. A second backup written over the
    // first would replace the original by marked text, and the AVANT_COMP check below would fail.
    write("d/corpus/DOUBLE.txt", "texte2\r\nTEXTE2\r\n");
    start();
    dialogs_.choose_file("d:/corpus/DOUBLE.txt");
    EXPECT_EQ(choose("smn_cmp"), Outcome::completed);
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/texte2.txt"), fixture("corpus_compounds/expected/SORVEN_TT/texte2.txt"));
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/AVANT_COMP/texte2.txt"), fixture("corpus_compounds/SORVEN_TT/texte2.txt"));
    EXPECT_EQ(dialogs_.messages().back(), std::string("Terminé en 1 secondes. 2 mots, 1 composé N\r\n"_w) +
                                              written_in_folder(form2().services.files, "d:/corpus/SORVEN_TT"));
}

TEST_F(MarkingCommand, WithoutTaggedTextsTheCommandStops) {
    fs::remove_all(root_ / "d/corpus/SORVEN_TT");
    start();
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    EXPECT_EQ(choose("smn_cmp"), Outcome::stopped);
    // The whole list is compared, so the stop must show this message and no other.
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{not_segmented_message(shown_path(app_->form2().services.files, "d:/corpus/SORVEN_TT"))});
    // The command must not create the missing folder on its way to the stop.
    EXPECT_FALSE(fs::exists(root_ / "d/corpus/SORVEN_TT"));
}

TEST_F(MarkingCommand, AMalformedDictionaryLineStopsTheCommandBeforeAnyTextIsTouched) {
    // The first line is well formed and the second has a slash among its words, so the load fails
    // part way through the file.
    write("d/KELMORAN/kelmo_res/dico/comp/namb/2k.txt", "kilo gramme,.SM:s\r\nkilo/watt heure,.SM:s\r\n");
    start();
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    EXPECT_EQ(choose("smn_cmp"), Outcome::failed);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    const std::string shown = dialogs_.messages()[0];
    // rfind from position 0 can only match at the very start, so this tests a prefix.
    EXPECT_EQ(shown.rfind("Erreur : ", 0), 0u) << shown;
    EXPECT_NE(shown.find("2k.txt"), std::string::npos) << shown;
    // An unchanged text and no backup show that the dictionary is read before the first text is
    // handled.
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/texte1.txt"), fixture("corpus_compounds/SORVEN_TT/texte1.txt"));
    EXPECT_FALSE(fs::exists(root_ / "d/corpus/SORVEN_TT/AVANT_COMP/texte1.txt"));
}

TEST_F(MarkingCommand, ACancelledListChoiceDoesNothing) {
    start();
    dialogs_.choose_file_cancel();
    // A cancelled choice counts as completed, unlike the missing folder, which gives stopped, and
    // the bad dictionary, which gives failed.
    EXPECT_EQ(choose("smn_cmp"), Outcome::completed);
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_FALSE(fs::exists(root_ / "d/corpus/SORVEN_TT/AVANT_COMP"));
}

}  // namespace
