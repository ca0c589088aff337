/*
 * Checks the word tables and the steps that feed on dictionary text. Forms are added to buckets
 * chosen by the caller, once with a marker and once with a count, and both additions tell whether
 * the form was already there. A dictionary line is parsed into a form and its analyses, which are
 * then decoded into lemma, category and inflection. The last test pins the order of the spelling
 * variants made from a word and a table of substitutions.
 */
#include "toolkit/known_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/spelling_variants.h"

using namespace vd;

TEST(KnownForms, AjouterFormeAddsAFormOnceWithAnEmptyMarker) {
    KnownForms known;
    const BucketKey key = CLE_ALPHA_LONGUEUR("vis-à-vis"_w);
    known.append(key, "vis-à-vis"_w, "DICO");
    // True means the form was found: nothing is added, and the marker "DICO" put in by append
    // stays.
    EXPECT_TRUE(AJOUTER_FORME(known, key, "vis-à-vis"_w));
    EXPECT_EQ(known.count(key), 1u);
    EXPECT_EQ(known.value(key, 0), "DICO");

    // After the bucket is emptied, a new form takes the first slot, whose marker is empty, not the
    // one the slot held before.
    RAZ_TABLES_ALPHA(known);
    // The key is still the one computed from "vis-à-vis". It only names the bucket, and is not
    // checked against the form stored there.
    EXPECT_FALSE(AJOUTER_FORME(known, key, "va-et-vient"));
    EXPECT_TRUE(AJOUTER_FORME(known, key, "va-et-vient"));
    ASSERT_EQ(known.count(key), 1u);
    EXPECT_EQ(known.key(key, 0), "va-et-vient");
    EXPECT_EQ(known.value(key, 0), "");

    // The bucket is the caller's: the same form under another key is another entry.
    EXPECT_FALSE(AJOUTER_FORME(known, {3, 1}, "va-et-vient"));
    EXPECT_EQ(known.count(key), 1u);
}

TEST(KnownForms, AjouterAuLexiqueCountsAKeyAndJoinsItsInformation) {
    CountingTable lexique;
    const BucketKey key = CLE_ALPHA_LONGUEUR("fesait");
    // The result tells whether the entry existed before the call, so the first addition gives
    // false although it succeeds.
    EXPECT_FALSE(AJOUTER_AU_LEXIQUE(lexique, key, "fesait", "A"));
    EXPECT_TRUE(AJOUTER_AU_LEXIQUE(lexique, key, "fesait", "B"));
    EXPECT_TRUE(AJOUTER_AU_LEXIQUE(lexique, key, "fesait", "C"));
    EXPECT_FALSE(AJOUTER_AU_LEXIQUE(lexique, key, "Fesait", ""));  // exact comparison
    ASSERT_EQ(lexique.count(key), 2u);
    // Three additions give the count 3, and their information is joined in call order: "A", "B",
    // "C" become "ABC".
    EXPECT_EQ(lexique.value(key, 0), (LexiconCount{3, "ABC"}));
    EXPECT_EQ(lexique.value(key, 1), (LexiconCount{1, ""}));
}

TEST(DictionaryLine, FormAndAnalysesDecodeIntoLemmaCategoryAndInflection) {
    struct Analysis {
        std::string_view lemma, category, inflection;
    };
    struct Row {
        std::string_view line, form;
        std::vector<Analysis> analyses;
    };
    // An analysis is a number of characters to cut from the end of the form, the letters to add,
    // "." and the category, then ":" and the inflection if there is one. "chevaux" with "2l.SM"
    // loses "ux" and takes "l", which gives "cheval". Without a number nothing is cut, so "été"
    // with ".SM:s" is its own lemma.
    const Row rows[] = {
        {"chevaux,2l.SM", "chevaux", {{"cheval", "SM", ""}}},
        {"porte,0.SF/0r.V", "porte", {{"porte", "SF", ""}, {"porter", "V", ""}}},
        {"aimons,3er.V:4a", "aimons", {{"aimer", "V", "4a"}}},
        {"été,.SM:s/3être.V:yms"_w, "été"_w, {{"été"_w, "SM", "s"}, {"être"_w, "V", "yms"}}},
        {"Paris,5paris.N", "Paris", {{"paris", "N", ""}}},
        {"pris,2endre.PS:mx", "pris", {{"prendre", "PS", "mx"}}},
        {"ou,2.DIVERS", "ou", {{"", "DIVERS", ""}}},  // a cut of the whole form
        {"a,.:s", "a", {{"a", "", "s"}}},
    };
    std::string lemma;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const auto line = parse_dictionary_line(row.line);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->forme, row.form);
        std::vector<std::string_view> pieces;
        // Splits at "/" and yields at least one piece. On the last piece slash is npos, and substr
        // shortens the oversized length to what remains.
        for (std::size_t start = 0;;) {
            const std::size_t slash = line->analyses.find('/', start);
            pieces.push_back(line->analyses.substr(start, slash - start));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        ASSERT_EQ(pieces.size(), row.analyses.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const auto decoded = decode_analysis(line->forme, pieces[i]);
            ASSERT_TRUE(decoded) << pieces[i];
            // The same string serves all rows, so lemma_of has to replace its content rather than
            // append to it.
            lemma_of(line->forme, *decoded, lemma);
            EXPECT_EQ(lemma, row.analyses[i].lemma);
            EXPECT_EQ(decoded->categorie, row.analyses[i].category);
            EXPECT_EQ(decoded->code_x, row.analyses[i].inflection);
        }
    }

    EXPECT_FALSE(parse_dictionary_line("chat.SM"));
    EXPECT_FALSE(parse_dictionary_line(""));
    // Refused are an analysis without ".", and a cut longer than the form: 3 characters from "ou",
    // or a number far beyond any word.
    const struct {
        std::string_view form, analysis;
    } damaged[] = {{"chat", "SM:s"}, {"chat", ""}, {"ou", "3.A"}, {"ou", "99999999999999.A"}};
    for (const auto& d : damaged) EXPECT_FALSE(decode_analysis(d.form, d.analysis)) << d.analysis;
}

TEST(SpellingVariants, OneSubstitutionAtOnePlaceInPositionThenTableOrder) {
    struct Row {
        std::string_view name, word;
        std::vector<SubstitutionPair> pairs;
        std::vector<std::string> variants;
    };
    // Positions come first, then the pairs in table order: in "fesait" both pairs for "e" give
    // their variant before the pair for "s". An empty pattern matches before a character but not
    // after the last one, so "abc" gives three variants and the empty word none. A pair listed
    // twice gives its variant twice.
    const Row rows[] = {
        {"two pairs", "abc", {{"b", "x"}, {"c", "yy"}}, {"axc", "abyy"}},
        {"table order inside a position", "abc", {{"bc", "q"}, {"b", "x"}}, {"aq", "axc"}},
        {"pattern past the end", "abc", {{"bcd", "z"}, {"cd", "z"}}, {}},
        {"empty pattern before each character", "abc", {{"", "-"}}, {"-abc", "a-bc", "ab-c"}},
        {"repeats kept", "aa", {{"a", "b"}, {"a", "b"}}, {"ba", "ba", "ab", "ab"}},
        {"deletion", "appeller", {{"ll", "l"}}, {"appeler"}},
        {"empty word", "", {{"", "x"}}, {}},
        {"French accents", "fesait", {{"e", "ai"}, {"e", std::string("é"_w)}, {"s", "ss"}},
         {"faisait", std::string("fésait"_w), "fessait"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GENERER_VARIANTES(row.word, row.pairs), row.variants);
    }
}
