// "Séquences de mots" and the exclusion lists of "seq_provi".

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "scratch_corpus.h"
#include "statistics/collections/sequence_lists.h"
#include "statistics/collections/word_sequences.h"

namespace vd {
namespace {

// A word tag of `form` followed by its text, as the tagged texts hold it.
std::string word(std::string_view form) { return "<M f=" + std::string(form) + " l=x_SM >" + std::string(form) + " "; }
const std::string point = "<PC f=. l=PT >.";

std::string line(const std::vector<std::string_view>& forms) {
    std::string out;
    for (std::string_view f : forms) out += f == "." ? point : word(f);
    return out;
}

// The lines of a SEG_REP text after its header, each cut at TAB.
std::vector<std::vector<std::string>> rows(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    EXPECT_EQ(std::string(lines.at(0)) + "\r\n", seg_rep_header);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = lines[i].find('\t', start);
            fields.emplace_back(lines[i].substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        out.push_back(fields);
    }
    return out;
}

std::vector<std::string> sequences_of(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& r : rows(text)) out.push_back(r.at(1));
    return out;
}

const WordSet outils_3{"de", "le", "la", "\xE0"};
const WordSet outils_2{"est", "l\xE0"};

TEST(RepeatedSequences, PrefixesFromHeadWordsWithRatesAndPivot) {
    RepeatedSequences table(outils_3, outils_2, nullptr);
    table.count_line(line({"pomme", "de", "terre", "cuite", "."}));
    table.count_line(line({"pomme", "de", "terre", "cuite"}));
    table.count_line(line({"chat", "noir"}));
    table.count_line(line({"zorglub", "blip"}));
    table.count_line(line({"petit", "riz"}));
    const SimpleLexicon lexique{{"pomme", 4}, {"terre", 2}, {"cuite", 1}, {"chat", 2}, {"noir", 2}, {"riz", 16}};
    // "pomme de" ends with a word of outils_3 and is not counted; "terre" starts sequences of its own.
    // Buckets: (5, p), (5, t), then (4, c), (7, z), (5, p) again for "petit riz" ... in bucket order.
    EXPECT_EQ(table.write(1, lexique),
              std::string(seg_rep_header) +
                  "A\tchat noir\t1\tchat\t0,5\t0,5\t0,5\r\n"            // tie: the first word
                  "A\tpomme de terre\t2\tterre\t1\t0,5\t-\t1\r\n"
                  "A\tpomme de terre cuite\t2\tcuite\t2\t0,5\t-\t1\t2\r\n"  // a rate above 1
                  "A\tpetit riz\t1\triz\t0,062\t-\t0,062\r\n"            // 1/16: half to even
                  "A\tterre cuite\t2\tcuite\t2\t1\t2\r\n"
                  "A\tzorglub blip\t1\t\t0\t-\t-\r\n");
    EXPECT_EQ(sequences_of(table.write(2, lexique)),
              (std::vector<std::string>{"pomme de terre", "pomme de terre cuite", "terre cuite"}));
}

TEST(RepeatedSequences, HeadWordsAndStops) {
    RepeatedSequences table(outils_3, outils_2, nullptr);
    const std::vector<std::string> lines = {
        line({"chat", "."}),                             // punctuation after the head word
        line({"chien"}),                                 // last on its line
        line({"route", "14", "nationale", "belle"}),     // a number stops the growth
        line({"vent", "2e", "fort"}),
        line({"M.", "dupont"}),                          // "M." is never a head word
        line({"m.", "durand"}),                          // "m." is
        line({"\x8Cuvre", "utile"}),                     // œ initial
        line({"\xC9t\xE9", "chaud"}),                    // Été: an accented initial
        line({"\x8Akoda", "rouge"}),                     // Škoda: lower-cased to a small š
        line({"est", "l\xE0"}),                          // outils_2 before outils_2
        line({"est", "grand"}),
        "<M l=x_SM >x " + word("vent"),                  // no f= at all
        "<M f= l=x_SM > " + word("pluie"),               // an empty form
        line({"Elle", "Chante"}),
        line({"un", "b", "c", "d", "e", "f", "g", "h", "i"}),
    };
    for (const std::string& l : lines) table.count_line(l);
    const std::vector<std::string> got = sequences_of(table.write(1, {}));
    const std::map<std::string, bool> expected = {
        {"nationale belle", true}, {"m. durand", true}, {"\xE9t\xE9 chaud", true}, {"\x9Akoda rouge", true}, {"est grand", true},
        {"elle chante", true}, {"un b c d e f g h", true}, {"un b c d e f g h i", false}, {"b c d e f g h i", true},
        {"chat .", false}, {"route 14", false}, {"vent 2e", false}, {"m. dupont", false}, {"\x9Cuvre utile", false},
        {"est l\xE0", false}, {"l\xE0", false}, {"x vent", false}, {" pluie", false}};
    for (const auto& [sequence, present] : expected) {
        SCOPED_TRACE(sequence);
        EXPECT_EQ(std::find(got.begin(), got.end(), sequence) != got.end(), present);
    }
    // Six pairs; from "un": 7 following words at most; from each later word as many as the line holds.
    EXPECT_EQ(got.size(), 6u + 7 + 7 + 6 + 5 + 4 + 3 + 2 + 1);
}

TEST(RepeatedSequences, CompoundFilterMarksExactMatches) {
    SequenceCompounds composes;
    for (std::string_view c : {"pomme de terre", "Chat noir", "pomme de terre"}) composes.add(c);
    RepeatedSequences table(outils_3, outils_2, &composes);
    table.count_line(line({"Pomme", "de", "terre", "cuite"}));
    table.count_line(line({"chat", "noir"}));
    const auto r = rows(table.write(1, {}));
    std::map<std::string, std::string> codes;
    for (const auto& fields : r) codes[fields.at(1)] = fields.at(0);
    EXPECT_EQ(codes, (std::map<std::string, std::string>{
                         {"pomme de terre", "C"}, {"pomme de terre cuite", "A"}, {"terre cuite", "A"}, {"chat noir", "A"}}));
}

// Words of letters only, distinct for each n.
std::string generated_word(int n) {
    std::string w = "q";
    for (int i = 0; i < 3; ++i, n /= 26) w += static_cast<char>('a' + n % 26);
    return w;
}

TEST(RepeatedSequences, PurgeForgetsSequencesSeenOnce) {
    RepeatedSequences table(outils_3, outils_2, nullptr);
    table.count_line(line({"chat", "noir"}));
    table.count_line(line({"chat", "noir"}));
    table.count_line(line({"chat", "blanc"}));
    // 5001 sequences in the bucket of a 15-letter word: the last one passes 5000 and purges.
    const std::string longest = "anticonstituti";  // 14 letters
    for (int n = 0; n <= 5000; ++n) table.count_line(line({longest, generated_word(n)}));
    EXPECT_EQ(table.nb_purges(), 1u);
    table.count_line(line({"chat", "noir"}));
    table.count_line(line({"chat", "blanc"}));
    table.count_line(line({longest, generated_word(0)}));
    const auto r = rows(table.write(1, {}));
    std::map<std::string, std::string> counts;
    for (const auto& fields : r) counts[fields.at(1)] = fields.at(2);
    // Kept through the purge: 3; removed and met again: counted from 1.
    EXPECT_EQ(counts, (std::map<std::string, std::string>{
                          {"chat noir", "3"}, {"chat blanc", "1"}, {longest + " " + generated_word(0), "1"}}));
}

TEST(RepeatedSequences, SimpleLexiconLines) {
    const SimpleLexicon lexique = read_simple_lexicon("chat\t3\r\n\r\nchat\t9\r\nnoir\t1", "L.txt");
    EXPECT_EQ(lexique.at("chat"), 3);  // the first line of an item counts
    EXPECT_EQ(lexique.at("noir"), 1);
    for (std::string_view bad : {"chat 3", "chat\tx", "chat\t0"}) {
        SCOPED_TRACE(bad);
        try {
            read_simple_lexicon(std::string("a\t1\r\n") + std::string(bad), "L.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.file(), "L.txt");
            EXPECT_EQ(f.line(), 2);
        }
    }
}

TEST(SequenceLists, KeyWordAndInnerRuns) {
    EXPECT_EQ(key_word("pomme de terre"), "pomme");
    EXPECT_EQ(key_word("de la terre cuite"), "terre");
    EXPECT_EQ(key_word("a  bb"), "bb");
    std::vector<std::string> runs;
    inner_runs({"a", "b", "c", "d"}, runs);
    EXPECT_EQ(runs, (std::vector<std::string>{"b c d", "c d", "a b", "a b c", "b c"}));
    inner_runs({"a", "b"}, runs);
    EXPECT_TRUE(runs.empty());
}

class SequenceExclusionFiles : public testing::ScratchCorpus {
protected:
    void SetUp() override {
        ScratchCorpus::SetUp();
        const auto res = root_ / "c" / "KELMORAN" / "kelmo_res";
        std::filesystem::copy(std::filesystem::path(VIRDALON_FIXTURES) / "sequences" / "kelmo_res", res,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(std::filesystem::path(VIRDALON_FIXTURES) / "kelmo_res" / "dico" / "sorven",
                              res / "dico" / "sorven", std::filesystem::copy_options::recursive);
    }
    const std::string resource = "c:/KELMORAN/kelmo_res";
};

TEST_F(SequenceExclusionFiles, ListsAndTraceInOrder) {
    const SequenceExclusions lists = build_sequence_exclusions(*files_, resource);
    // "pomme de terre" gives no run: each holds one word that is not a stop word. The runs of
    // "chat gris tigré" are those of "chat gris tigré clair" already listed.
    EXPECT_EQ(lists.sous_sequences,
              (std::vector<std::string>{"gris tigr\xE9 clair", "tigr\xE9 clair", "chat gris", "chat gris tigr\xE9",
                                        "gris tigr\xE9", "pomme bien m\xFBre", "bien m\xFBre", "une pomme",
                                        "une pomme bien", "pomme bien"}));
    EXPECT_EQ(lists.trace,
              "5\t20\ttigr\xE9\tgris tigr\xE9 clair\r\n"
              "5\t20\ttigr\xE9\ttigr\xE9 clair\r\n"
              "4\t3\tchat\tchat gris\r\n"
              "5\t20\ttigr\xE9\tchat gris tigr\xE9\r\n"
              "5\t20\ttigr\xE9\tgris tigr\xE9\r\n"
              "5\t16\tpomme\tpomme bien m\xFBre\r\n"
              "4\t2\tbien\tbien m\xFBre\r\n"
              "5\t16\tpomme\tune pomme\r\n"
              "5\t16\tpomme\tune pomme bien\r\n"
              "5\t16\tpomme\tpomme bien\r\n");
    for (std::string_view excluded : {"pomme de terre", "chat est", "chat gris", "tigr\xE9 clair", "chat gris tigr\xE9"})
        EXPECT_TRUE(lists.is_excluded(excluded)) << excluded;
    for (std::string_view kept : {"de terre", "pomme de", "Chat gris", "gris"}) EXPECT_FALSE(lists.is_excluded(kept)) << kept;
    // "mars" is in dates.txt and in nombres.txt.
    EXPECT_EQ(lists.date_number_count("mars"), 2);
    EXPECT_EQ(lists.date_number_count("juin"), 1);
    EXPECT_TRUE(lists.is_stop_word("est"));
    EXPECT_FALSE(lists.is_stop_word("Est"));
    for (std::string_view name : {"paris", "zola", "\x9C" "dipe", "\xE9gypte"}) EXPECT_TRUE(lists.is_proper_noun(name)) << name;
    for (std::string_view name : {"porte", "Paris"}) EXPECT_FALSE(lists.is_proper_noun(name)) << name;
}

TEST_F(SequenceExclusionFiles, MalformedOrMissingSources) {
    write(resource + "/dico/comp/namb/5b.txt", {"bonne nuit sans virgule"});
    try {
        build_sequence_exclusions(*files_, resource);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.line(), 1);
        EXPECT_NE(f.file().find("5b.txt"), std::string::npos);
    }
    files_->remove_file(resource + "/dico/comp/namb/5b.txt");
    files_->remove_file(resource + "/dico/sorven/7k.txt");
    EXPECT_THROW(build_sequence_exclusions(*files_, resource), Failure);
}

using SequenceRunNames = testing::ScratchCorpus;

// The result of "Séquences de mots" and its trace take one suffix: the first under which neither
// names a file that stands, whichever of the two stands.
TEST_F(SequenceRunNames, ResultAndTraceTakeOneSuffix) {
    struct Case {
        std::vector<std::string> standing;
        std::string suffix;
    };
    const Case cases[] = {
        {{}, ""},
        {{"SEG_REP_240102_0304.txt"}, "_2"},
        {{"SEG_REP_CONTROLE.txt"}, "_2"},
        {{"SEG_REP_240102_0304.txt", "SEG_REP_CONTROLE_2.txt"}, "_3"},
        {{"SEG_REP_240102_0305.txt", "SEG_REP_240102_0304_2.txt"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        files_->remove_folder("d:/C/LEXIQUES");
        files_->create_folder("d:/C/LEXIQUES");
        for (const std::string& name : c.standing) files_->write_file("d:/C/LEXIQUES/" + name, "x");
        const SequenceRunFiles names = sequence_run_files(*files_, "d:/C/LEXIQUES", "240102_0304");
        EXPECT_EQ(names.result, "d:/C/LEXIQUES/SEG_REP_240102_0304" + c.suffix + ".txt");
        EXPECT_EQ(names.trace, "d:/C/LEXIQUES/SEG_REP_CONTROLE" + c.suffix + ".txt");
    }
}

}  // namespace
}  // namespace vd
