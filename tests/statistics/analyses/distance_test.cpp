// Jaccard, Labbé and kzn distances: the worked cases (shared and disjoint vocabularies, the scaling of
// the larger text, the windows and their wrapping), and the fast paths against a plain transcription
// of the bucket-by-bucket and window-by-window loops on generated texts.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "distance_reference.h"
#include "platform/failure.h"
#include "statistics/analyses/distance_kzn.h"
#include "statistics/analyses/distance_lexicons.h"

using namespace vd;

namespace {

std::optional<LexiconDistance> lexicon_distance(bool labbe, std::string_view a, std::string_view b) {
    ItemIds ids;
    const LexiconProfile p1 = read_lexicon_profile(a, "1.txt", ids, labbe);
    const LexiconProfile p2 = read_lexicon_profile(b, "2.txt", ids, labbe);
    DistanceScratch scratch;
    scratch.fit(ids.size());
    return labbe ? DISTANCE_LABBE(p1, p2, scratch) : DISTANCE_JACCARD(p1, p2, scratch);
}

double jaccard(std::string_view a, std::string_view b) { return lexicon_distance(false, a, b).value().distance_textes; }
double labbe(std::string_view a, std::string_view b) { return lexicon_distance(true, a, b).value().distance_textes; }

KznProfile profile_of(const std::string& tagged, ItemIds& ids) {
    std::vector<std::uint32_t> forms;
    read_word_forms(tagged, "t.txt", ids, forms);
    return kzn_profile(forms, ids.size());
}

KznDistance kzn(const std::string& a, const std::string& b) {
    ItemIds ids;
    const KznProfile p1 = profile_of(a, ids);
    const KznProfile p2 = profile_of(b, ids);
    return DISTANCE_KZN(p1, p2);
}

// A tagged text of the given forms, ten word tags a line, with punctuation between.
std::string tagged(const std::vector<std::string>& forms) {
    std::string text = "<VRDN_ATTR NOM=t >\r\n";
    for (std::size_t i = 0; i < forms.size(); ++i) {
        text += "<M f=" + forms[i] + " l=x_N > ";
        if (i % 10 == 9) text += "<PC f=. l=PT >\r\n";
    }
    return text + "\r\n";
}

std::vector<std::string> repeated(const std::string& form, std::size_t n) { return std::vector<std::string>(n, form); }

std::vector<std::string> numbered(std::size_t n, const std::string& prefix = "w") {
    std::vector<std::string> forms;
    for (std::size_t i = 0; i < n; ++i) forms.push_back(prefix + std::to_string(i));
    return forms;
}

}  // namespace

TEST(DistanceJaccard, SharedAndDisjointVocabularies) {
    const auto d = lexicon_distance(false, "a\t1\r\nb\t1\r\nc\t1\r\n", "b\t1\r\nc\t5\r\nd\t1\r\ne\t1\r\n");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->distance_textes, 0.833);
    EXPECT_EQ(d->effectifs[0], 3);
    EXPECT_EQ(d->effectifs[1], 4);
    EXPECT_EQ(jaccard("a\t1\r\nb\t2\r\n", "a\t1\r\nb\t2\r\n"), 0.0);
    EXPECT_EQ(jaccard("a\t1\r\nb\t2\r\n", "c\t1\r\nd\t2\r\n"), 2.0);
    EXPECT_EQ(jaccard("Le\t1\r\n", "le\t1\r\n"), 2.0);  // case counts
    // The empty item counts toward V but matches nothing; an empty line counts for nothing.
    EXPECT_EQ(jaccard("\t1\r\na\t1\r\n\r\n", "\t1\r\na\t1\r\n"), 1.0);
    EXPECT_FALSE(lexicon_distance(false, "", "a\t1\r\n"));
}

TEST(DistanceLabbe, ScalesTheLargerText) {
    EXPECT_EQ(labbe("a\t1\r\nb\t2\r\n", "a\t1\r\nb\t2\r\n"), 0.0);
    EXPECT_EQ(labbe("a\t3\r\n", "b\t3\r\n"), 1.0);
    struct Row {
        std::string_view name, small, large;
        double distance;
    };
    // 100 occurrences against 400: the larger text's frequencies times 0,25.
    const Row rows[] = {
        {"3 and 13 (3,25), 97 and 387 (96,75) add nothing", "x\t3\r\nz\t97\r\n", "x\t13\r\nz\t387\r\n", 0.0},
        {"3 and 16 (4) add 1, 97 and 384 add 1", "x\t3\r\nz\t97\r\n", "x\t16\r\nz\t384\r\n", 0.01},
        // w scaled to 0,5 adds to neither D nor N'_L: 0,75 / (100 + 99).
        {"a scaled 0,5 ignored", "x\t3\r\nz\t97\r\n", "x\t13\r\nw\t2\r\nz\t385\r\n", 0.004},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(labbe(r.small, r.large), r.distance);
        // Inputs exchanged: the same distance, the sizes in the order of the inputs.
        const auto exchanged = lexicon_distance(true, r.large, r.small);
        ASSERT_TRUE(exchanged);
        EXPECT_EQ(exchanged->distance_textes, r.distance);
        EXPECT_EQ(exchanged->effectifs[0], 400);
        EXPECT_EQ(exchanged->effectifs[1], 100);
    }
    EXPECT_FALSE(lexicon_distance(true, "a\t0\r\n", "a\t2\r\n"));  // N = 0
}

TEST(DistanceLexicons, MalformedLinesNameFileAndLine) {
    ItemIds ids;
    try {
        read_lexicon_profile("a\t1\r\nb 2\r\n", "L.txt", ids, false);
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.line(), 2);
    }
    EXPECT_THROW(read_lexicon_profile("a\tdeux\r\n", "L.txt", ids, true), Failure);
}

TEST(DistanceKzn, WindowsAndTheirCounts) {
    EXPECT_EQ(kzn_windows(250), 0);
    EXPECT_EQ(kzn_windows(251), 1);
    EXPECT_EQ(kzn_windows(750), 2);
    EXPECT_EQ(kzn_windows(1250), 2);

    // One form repeated against the same form: every window pair matches wholly.
    const KznDistance same = kzn(tagged(repeated("a", 1000)), tagged(repeated("a", 1300)));
    EXPECT_EQ(same.distance_textes, 0.0);
    EXPECT_EQ(same.effectifs[0], 1000);
    EXPECT_EQ(same.effectifs[1], 1300);
    EXPECT_EQ(same.vocabulaire_moyen_1, 1);
    // No common form: 1000 a window pair.
    EXPECT_EQ(kzn(tagged(repeated("a", 600)), tagged(repeated("b", 600))).distance_textes, 1000.0);

    // 1000 distinct forms, 2 windows that wrap round to the start: each holds every form.
    const KznDistance wrapped = kzn(tagged(numbered(1000)), tagged(numbered(1000)));
    EXPECT_EQ(wrapped.distance_textes, 0.0);
    EXPECT_EQ(wrapped.vocabulaire_moyen_1, 1000);
    EXPECT_EQ(wrapped.vocabulaire_moyen_2, 1000);
    // 251 forms make one window that laps the text almost four times: 247 forms 4 times, 4 forms 3
    // times, from token 251 for text 1 and from token 1 for text 2: form 250 (4 against 3) and form
    // 246 (3 against 4) differ by one token each, so one token of a window is unmatched.
    const KznDistance short_text = kzn(tagged(numbered(251)), tagged(numbered(251)));
    EXPECT_EQ(short_text.vocabulaire_moyen_1, 251);
    EXPECT_EQ(short_text.distance_textes, 1.0);
}

TEST(DistanceKzn, CompoundsCountPunctuationDoesNot) {
    ItemIds ids;
    std::vector<std::uint32_t> forms;
    read_word_forms("<M f=a l=a_N > , <MC f=pomme_de_terre l=x_N > <PC f=. l=PT > <M f=a >\r\n", "t.txt", ids, forms);
    EXPECT_EQ(forms, (std::vector<std::uint32_t>{0, 1, 0}));
    EXPECT_THROW(read_word_forms("<M l=a_N >\r\n", "t.txt", ids, forms), Failure);
}

namespace {

// Generated material: a vocabulary with capitals, accents, long forms and forms that differ by case.
std::vector<std::string> vocabulary() {
    std::vector<std::string> v = {"le", "Le", "de", "\xE9t\xE9", "\xC9t\xE9", "anticonstitutionnellement", "x",
                                  "\x9C" "uvre", "zoo", "_", "123"};
    for (int i = 0; i < 200; ++i) v.push_back(std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i * 7));
    return v;
}

std::vector<std::string> random_forms(std::mt19937& random, std::size_t n) {
    static const std::vector<std::string> v = vocabulary();
    std::vector<std::string> forms;
    // Zipf-like: small ranks often.
    std::geometric_distribution<std::size_t> rank(0.05);
    for (std::size_t i = 0; i < n; ++i) forms.push_back(v[std::min(rank(random), v.size() - 1)]);
    return forms;
}

std::string random_lexicon(std::mt19937& random, std::size_t n) {
    static const std::vector<std::string> v = vocabulary();
    std::uniform_int_distribution<std::size_t> item(0, v.size() - 1);
    std::geometric_distribution<int> frequency(0.2);
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += v[item(random)] + "\t" + std::to_string(1 + frequency(random)) + "\r\n";
    return text + "\t2\r\n";  // an empty item, and items drawn twice, as lexicons may hold them
}

}  // namespace

TEST(DistanceFastPaths, SameAsThePlainLoops) {
    std::mt19937 random(7);
    std::vector<std::string> lexicons, texts;
    for (std::size_t n : {3u, 40u, 150u, 400u}) lexicons.push_back(random_lexicon(random, n));
    for (std::size_t n : {251u, 749u, 1000u, 1700u, 2600u}) texts.push_back(tagged(random_forms(random, n)));
    for (std::size_t i = 0; i < lexicons.size(); ++i)
        for (std::size_t j = 0; j < lexicons.size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
            EXPECT_EQ(jaccard(lexicons[i], lexicons[j]), reference::jaccard(lexicons[i], lexicons[j]));
            EXPECT_EQ(labbe(lexicons[i], lexicons[j]), reference::labbe(lexicons[i], lexicons[j]));
        }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
            const KznDistance fast = kzn(texts[i], texts[j]);
            const reference::Kzn plain = reference::kzn(texts[i], texts[j]);
            EXPECT_EQ(fast.distance_textes, plain.distance);
            EXPECT_EQ(fast.vocabulaire_moyen_1, plain.vm1);
            EXPECT_EQ(fast.vocabulaire_moyen_2, plain.vm2);
        }
}
