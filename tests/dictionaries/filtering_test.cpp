// The procedures behind the filtering commands, on texts built in the test.

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "dictionaries/filtering.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"

namespace vd {
namespace {

// Builds a full set of bucket texts from the few a test names: it starts with nb_bucket_files
// empty strings and puts each text at the index of its key. Two pairs with the same key do not add
// up, the later text replaces the earlier one, so a test must give a bucket its whole content at
// once.
BucketTexts buckets(std::initializer_list<std::pair<BucketKey, std::string>> content) {
    BucketTexts texts(nb_bucket_files);
    for (const auto& [key, text] : content) texts[bucket_file_index(key)] = text;
    return texts;
}

// ---- Filtering buckets ----

TEST(FilteringBuckets, EveryDictionaryFormGetsItsFirstCountOrZero) {
    // chat, chou, cher and coin share this one bucket because they have the same length and the
    // same initial.
    const BucketKey c4 = CLE_ALPHA_LONGUEUR("chat");
    const BucketTexts dico = buckets({{c4, "chat,.SM:s\r\n\r\nchou,.SM:s\r\ncher,.A:ms\r\ncoin,.SM:s\r\n"},
                                          {CLE_ALPHA_LONGUEUR("de"), "de,.P\r\n"}});
    // "chou" is listed twice (the first wins), "cher" counts "0" (skipped), "Coin" has a capital, "de"
    // counts "00" (not skipped, read as 0), "zzz" is in no dictionary bucket.
    const std::string lexicon = "chou\t12\r\n\r\nchat\t5\r\ncher\t0\r\nchou\t3\r\nCoin\t9\r\nde\t00\r\nzzz\t4\r\n";
    // The result follows the order of the dictionary lines, not that of the lexicon, which names
    // chou before chat. Blank lines on either side produce nothing.
    const BucketTexts out = filtering_buckets(dico, "d/sorven", lexicon, "lex.txt");
    EXPECT_EQ(out[bucket_file_index(c4)], "chat\t5\r\nchou\t12\r\ncher\t0\r\ncoin\t0\r\n");
    EXPECT_EQ(out[bucket_file_index(CLE_ALPHA_LONGUEUR("de"))], "de\t0\r\n");
    std::size_t written = 0;
    // The negation adds 1 or 0, so written counts the texts that are not empty: the bucket of chat
    // and that of de.
    for (const std::string& t : out) written += !t.empty();
    EXPECT_EQ(written, 2u);  // an empty dictionary bucket gives an empty filtering bucket
}

TEST(FilteringBuckets, MalformedInputsNameTheirLine) {
    const BucketTexts dico = buckets({{BucketKey{4, 3}, "chat,.SM\r\n"}});
    for (const auto& [lexicon, what] : std::vector<std::pair<std::string, std::string>>{
             {"chat\t1\r\nchien\r\n", "ligne sans tabulation"}, {"chat\t1\r\nchat\tdeux\r\n", "nombre illisible"}}) {
        try {
            filtering_buckets(dico, "d", lexicon, "lex.txt");
            ADD_FAILURE() << lexicon;
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), what);
            EXPECT_EQ(f.line(), 2);
        }
    }
    // With an empty lexicon the failure can come only from the dictionary line, which lacks the
    // comma after its form.
    EXPECT_THROW(filtering_buckets(buckets({{BucketKey{4, 3}, "chat.SM\r\n"}}), "d", "", "lex.txt"), Failure);
}

// ---- n-grams ----

std::vector<std::string> lines_of(const std::string& text) {
    // After the loop, start stands just past the last CR LF, so it equals the size only if the
    // text ends with one. For "ab\r\ncd" it is 4 against 6: the check fails and "cd" is left out
    // of the result. An empty text gives no lines and passes.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "last line without CR LF";
    return lines;
}

TEST(Ngrams, KeptFormsAreCodedAndCutIntoTheirGrams) {
    const BucketKey a5{5, 1};  // "abcde" and "aa-bc"
    const BucketKey a6{6, 1};
    const BucketKey b15{15, 2};
    const std::string long_form = "bbbbbbbbbbbbbbbbb";  // 17 characters
    // A count of 1 or 0 drops a form, so abxyz and abwyz get no code. Codes number the kept forms
    // only: aa-bc, fourth in its text, is number 2 of its bucket.
    const BucketTexts filtrage = buckets({{a5, "abcde\t2\r\nabxyz\t1\r\nabwyz\t0\r\naa-bc\t3\r\n"},
                                              {a6, "abcabc\t7\r\n"},
                                              {b15, long_form + "\t4\r\n"},
                                              {BucketKey{4, 1}, "abcd\t9\r\n"}});  // class 4: never read
    const NgramFiles out = build_ngrams(filtrage, "d/FILTRAGE");

    const std::string abcde = form_code(a5, 1), aabc = form_code(a5, 2), abcabc = form_code(a6, 1);
    // "!" is byte 33. The first byte is 32 plus the letter number of the key, here 1 for a; the
    // other two carry the number of the form.
    EXPECT_EQ(abcde, std::string("!!!"));
    EXPECT_EQ(out.kept[kept_index(a5)], "abcde\t2\r\naa-bc\t3\r\n");
    EXPECT_EQ(out.kept[kept_index(a6)], "abcabc\t7\r\n");

    // Four-character grams before three-character ones, left to right; "abc" of "abcabc" counted twice
    // but coded once; grams beginning with "-" go nowhere.
    EXPECT_EQ(lines_of(out.ngrams[ngram_index(BucketKey{4, 1})]),
              (std::vector<std::string>{"abcd\t" + abcde, "aa-b\t" + aabc, "a-bc\t" + aabc, "abca\t" + abcabc}));
    // Grams stand in order of first appearance, not in alphabetical order: abc from the first kept
    // form precedes aa- from the second. When a later form holds a gram already listed, its code
    // is added at the end of that line, as abcabc follows abcde.
    EXPECT_EQ(lines_of(out.ngrams[ngram_index(BucketKey{3, 1})]),
              (std::vector<std::string>{"abc\t" + abcde + abcabc, "aa-\t" + aabc, "a-b\t" + aabc}));
    // A gram is filed under its own length and initial, not those of its form: bcd and bca both
    // come from forms in a.
    EXPECT_EQ(lines_of(out.ngrams[ngram_index(BucketKey{3, 2})]),
              (std::vector<std::string>{"bcd\t" + abcde, "bca\t" + abcabc, "bbb\t" + form_code(b15, 1)}));
    // A 17-character form of class 15 gives grams of 14 characters down, never of class 15.
    EXPECT_EQ(lines_of(out.ngrams[ngram_index(BucketKey{14, 2})]),
              (std::vector<std::string>{std::string(14, 'b') + "\t" + form_code(b15, 1)}));
    for (int c = 1; c <= 20; ++c) EXPECT_EQ(out.ngrams[ngram_index(BucketKey{15, c})], "");

    // The total counts lines, not occurrences, so the second abc of abcabc adds nothing to it.
    // Going through lines_of also checks that each text ends with CR LF.
    long long lines = 0;
    for (const std::string& t : out.ngrams) lines += static_cast<long long>(lines_of(t).size());
    EXPECT_EQ(out.total, lines);
    // Seventeen characters leave 17 - 3 + 1 = 15 starting places for a gram of three.
    EXPECT_EQ(out.frequent, "");  // "bbb", the most counted, is counted 15 times
}

TEST(Ngrams, CodesOfThe220thAnd221stFormsAndFrequentGrams) {
    const BucketKey key{5, 3};
    std::string text;
    // The last two letters count in base 26, which keeps the forms distinct: 25 gives cqqaz, 26
    // gives cqqba and 220 gives cqqim. Frequency 2 is enough to keep them.
    for (int i = 0; i < 221; ++i) {
        std::string form = "cqq";
        form += static_cast<char>('a' + i / 26);
        form += static_cast<char>('a' + i % 26);
        text += form + "\t2\r\n";
    }
    const NgramFiles out = build_ngrams(buckets({{key, text}}), "d");
    const std::string c220 = form_code(key, 220), c221 = form_code(key, 221);
    // The form number is spread over the last two bytes in base 220, with offsets 33 and 32. 220
    // is 1 * 220 + 0 and gives 34 and 32; 221 gives 34 and 33; number 1 gives 33 and 33, as in the
    // "!!!" of the test above.
    EXPECT_EQ(static_cast<unsigned char>(c220[0]), 32 + 3);
    EXPECT_EQ(static_cast<unsigned char>(c220[1]), 34);
    EXPECT_EQ(static_cast<unsigned char>(c220[2]), 32);
    EXPECT_EQ(static_cast<unsigned char>(c221[1]), 34);
    EXPECT_EQ(static_cast<unsigned char>(c221[2]), 33);
    // Every form begins with "cqq": 221 counts of one gram, every code on its line in order.
    const std::vector<std::string> lines = lines_of(out.ngrams[ngram_index(BucketKey{3, 3})]);
    // Stops the test before lines[0] would be read from an empty vector.
    ASSERT_FALSE(lines.empty());
    std::string codes;
    for (int n = 1; n <= 221; ++n) codes += form_code(key, n);
    EXPECT_EQ(lines[0], "cqq\t" + codes);
    // Each form has frequency 2, yet the count is 221 and not 442: occurrences of the gram are
    // counted, not frequencies. The next most common grams, such as qqa, occur 26 times and stay
    // off this list.
    EXPECT_EQ(lines_of(out.frequent), (std::vector<std::string>{"cqq\t221"}));
}

TEST(Ngrams, MalformedFilteringLinesFail) {
    // A space stands where the TAB should be; the second text has the TAB but a count that is no
    // number.
    EXPECT_THROW(build_ngrams(buckets({{BucketKey{5, 1}, "abcde 2\r\n"}}), "d"), Failure);
    EXPECT_THROW(build_ngrams(buckets({{BucketKey{5, 1}, "abcde\tx\r\n"}}), "d"), Failure);
}

// ---- One-letter correction ----

unsigned char code(std::string_view ch) { return static_cast<unsigned char>(ch[0]); }

// One call of the correction with the result due. When no known form is one substitution away,
// expected is empty and score is -1.
struct CorrectionCase {
    const char* what;
    std::vector<std::pair<std::string, std::int32_t>> forms;  // known forms with their frequencies
    // The first letter is the one in the word as typed, the second the one tried in its place.
    std::vector<std::tuple<std::string, std::string, std::int16_t>> weights;  // (from, to, weight); others 1
    std::string mot;
    std::string expected;
    // Frequency times weight, raised to 1 when the product is 0: for bhat, 10 * 3 gives 30.
    std::int32_t score;
};

TEST(CorrectionLettre, BestCandidateAndItsScore) {
    const std::string e_acute("é"_w), e_grave("è"_w);
    // The first pass replaces the initial, the second the later letters from left to right. Only a
    // strictly greater score replaces the best so far, so the order of trial settles ties: xbat
    // gives abat from the first pass, although xaat also scores 5. The first pass tries lower-case
    // initials, hence chat with 2 for Bhat and not Chat with 7.
    const std::vector<CorrectionCase> cases = {
        {"wrong first letter, weighted", {{"chat", 10}}, {{"b", "c", 3}}, "bhat", "chat", 30},
        {"no known neighbour", {{"chat", 10}}, {}, "xxxx", "", -1},
        {"weight 0 gives 1", {{"chat", 10}}, {{"b", "c", 0}}, "bhat", "chat", 1},
        {"frequency 0 gives 1", {{"chat", 0}}, {}, "bhat", "chat", 1},
        {"first pass before second", {{"xaat", 5}, {"abat", 5}}, {}, "xbat", "abat", 5},
        {"smaller position first", {{"bhbt", 5}, {"bhab", 5}}, {}, "bhat", "bhbt", 5},
        {"b before e acute", {{"bh" + e_acute + "t", 5}, {"bhbt", 5}}, {}, "bhzt", "bhbt", 5},
        {"e grave before e acute", {{"bh" + e_acute + "t", 5}, {"bh" + e_grave + "t", 5}}, {}, "bhzt",
         "bh" + e_grave + "t", 5},
        {"strictly greater wins", {{"bhbt", 5}, {"bhat", 6}}, {}, "bhzt", "bhat", 6},
        {"z first", {{"zinc", 4}}, {}, "xinc", "zinc", 4},
        {"z later", {{"gaz", 4}}, {}, "gax", "gaz", 4},
        {"the word itself", {{"gaz", 9}, {"gay", 4}}, {}, "gaz", "gaz", 9},
        {"capital initial, first pass in lower case", {{"chat", 2}, {"Chat", 7}}, {}, "Bhat", "chat", 2},
        {"capital kept in the second pass", {{"chat", 2}, {"Chat", 7}}, {}, "Chbt", "Chat", 7},
    };
    for (const CorrectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        FilteredForms forms;
        for (const auto& [form, frequency] : c.forms) forms.append(CLE_ALPHA_LONGUEUR(form), form, frequency);
        auto matrix = std::make_unique<CharacterMatrix>();
        // With weight 1 a score is simply the frequency of the form, unless the case sets a weight
        // for the pair of letters.
        matrix->fill(1);
        // The typed byte selects a row of 256 cells. code() makes it unsigned first; where char is
        // signed, an accented letter would otherwise give a negative index.
        for (const auto& [from, to, weight] : c.weights) (*matrix)[code(from) * 256u + code(to)] = weight;
        // é stands before è in this string, yet a tie between them goes to è, so the order of the
        // string does not set the order of trial.
        const LetterCorrection found = CHERCHER_CORRECTION_LETTRE(forms, *matrix, "àâéèêîôçœ"_w, c.mot);
        EXPECT_EQ(found.mot, c.expected);
        EXPECT_EQ(found.score_correction, c.score);
    }
}

TEST(CorrectionLettre, EmptyWordAndScoresBeyond32BitsFail) {
    FilteredForms forms;
    forms.append(CLE_ALPHA_LONGUEUR("chat"), "chat", 100'000);
    auto matrix = std::make_unique<CharacterMatrix>();
    // 100,000 * 30,000 is 3,000,000,000, beyond the 2,147,483,647 of a signed 32-bit score, so the
    // call must fail and not wrap. With 20,000 the product is 2,000,000,000 and fits.
    matrix->fill(30'000);
    EXPECT_THROW(CHERCHER_CORRECTION_LETTRE(forms, *matrix, "", ""), Failure);
    EXPECT_THROW(CHERCHER_CORRECTION_LETTRE(forms, *matrix, "", "bhat"), Failure);
    matrix->fill(20'000);
    EXPECT_EQ(CHERCHER_CORRECTION_LETTRE(forms, *matrix, "", "bhat").score_correction, 2'000'000'000);
}

// ---- Foreign-word lists ----

std::vector<std::string> empty_lists() { return std::vector<std::string>(15 * nb_foreign_languages); }

TEST(ForeignWords, WordsLandAtTheEndOfTheListOfTheirLengthAndLanguage) {
    std::vector<std::string> lists = empty_lists();
    lists[foreign_index(7, 5)] = "abcdefg\r\n\r\nhijklmn";  // an empty line, and no CR LF at the end
    lists[foreign_index(4, 2)] = "them\r\n";
    // The two digits before "_" give the language and the length of the word gives the list.
    // Longer words share the list of length 15, where the word of 18 letters goes.
    const ForeignIntegration out = integrate_foreign_words(
        lists, "05_tokyoto\r\n\r\n02_them\r\n11_abcdefghijklmnopqr\r\n10_da\r\n", "apports.txt");
    EXPECT_EQ(out.integrations, 3);
    // The unfinished line hijklmn is closed with CR LF first; without that, tokyoto would be glued
    // to it.
    EXPECT_EQ(out.lists[foreign_index(7, 5)], "abcdefg\r\n\r\nhijklmn\r\ntokyoto\r\n");
    // A word its list holds already is not listed twice, and is named.
    EXPECT_EQ(out.lists[foreign_index(4, 2)], "them\r\n");
    EXPECT_EQ(out.deja_listes, std::vector<std::string>{"them"});
    EXPECT_EQ(out.lists[foreign_index(15, 11)], "abcdefghijklmnopqr\r\n");
    EXPECT_EQ(out.lists[foreign_index(2, 10)], "da\r\n");
    EXPECT_EQ(foreign_list_name(7, 5), "7_05.txt");
    EXPECT_EQ(foreign_list_name(15, 11), "15_11.txt");

    // The earlier call left its input unchanged, so tokyoto is absent here. The missing final CR
    // LF is added even when there is nothing to integrate.
    const ForeignIntegration none = integrate_foreign_words(lists, "", "apports.txt");
    EXPECT_EQ(none.integrations, 0);
    EXPECT_EQ(none.lists[foreign_index(7, 5)], "abcdefg\r\n\r\nhijklmn\r\n");
}

// Issue 102: a second integration of the same file reported its count again and listed every word twice.
TEST(ForeignWords, ASecondIntegrationOfTheSameFileAddsNothing) {
    // The literal is cut after \xA0 because the hex escape would otherwise take in the digits 02.
    // That byte is the non-breaking space of Windows-1252, trimmed here before the language
    // digits.
    const std::string contributions = "05_tokyoto\r\n02_them \r\n\xA0" "02_Them\r\n02_them\r\n";
    const ForeignIntegration first = integrate_foreign_words(empty_lists(), contributions, "apports.txt");
    // Blanks typed around a line are trimmed; case counts ("Them" is another word); the file's own
    // repeat is listed once.
    EXPECT_EQ(first.integrations, 3);
    EXPECT_EQ(first.lists[foreign_index(4, 2)], "them\r\nThem\r\n");
    EXPECT_EQ(first.deja_listes, std::vector<std::string>{"them"});
    EXPECT_EQ(foreign_integration_message(first), "3 int\xE9grations. 1 mot d\xE9j\xE0 list\xE9, non ajout\xE9 : them");

    const ForeignIntegration second = integrate_foreign_words(first.lists, contributions, "apports.txt");
    EXPECT_EQ(second.integrations, 0);
    EXPECT_EQ(second.lists, first.lists);
    EXPECT_EQ(foreign_integration_message(second),
              "0 int\xE9gration. 4 mots d\xE9j\xE0 list\xE9s, non ajout\xE9s : tokyoto, them, Them, them");

    std::string many;
    // a to y makes 25 words. On the second integration the message names 20, up to mottzz, and
    // sums up the other 5.
    for (char c = 'a'; c <= 'y'; ++c) many += std::string("05_mot") + c + "zz\r\n";
    const ForeignIntegration once = integrate_foreign_words(empty_lists(), many, "apports.txt");
    const std::string again = foreign_integration_message(integrate_foreign_words(once.lists, many, "apports.txt"));
    EXPECT_TRUE(again.ends_with(", mottzz ... et 5 autres")) << again;
}

TEST(ForeignWords, TheContributionFileIsCheckedWhole) {
    // 12 is just past 11, which the test above accepts. The other entries lack a valid number, the
    // "_" or a word; the last has only blanks after "_". The failure leaves no result, so the good
    // first line is not integrated either.
    for (const std::string bad : {"00_word", "12_word", "20_word", "x1_word", "05_", "05", "1", "05_ \xA0"}) {
        SCOPED_TRACE(bad);
        try {
            integrate_foreign_words(empty_lists(), "05_good\r\n" + bad + "\r\n", "apports.txt");
            ADD_FAILURE();
        } catch (const Failure& f) {
            EXPECT_EQ(f.line(), 2);
            EXPECT_EQ(f.file(), "apports.txt");
        }
    }
}

// ---- Forms found in reference lexicons ----

TEST(ReferenceLexicons, WordsFoundMoveWithTheirCountOthersStayInOrder) {
    // maison is listed twice and its first count, 12, is the one used below.
    const ReferenceLexicon lexicon = load_defi_lexicon("Paris\t40\r\nmaison\t12\r\nmaison\t3\r\n", "DEFI_2.txt");
    // Matching respects case, so paris stays while Paris moves. The moved words keep the order of
    // the sorted list, not that of the lexicon, and the unfinished "chat\t4" is closed before they
    // are added.
    const ListSort out = sort_by_lexicon(lexicon, "zzz\r\nmaison\r\nparis\r\nParis\r\naaa\r\n", "chat\t4");
    EXPECT_EQ(out.non, "zzz\r\nparis\r\naaa\r\n");
    EXPECT_EQ(out.oui, "chat\t4\r\nmaison\t12\r\nParis\t40\r\n");
    const ListSort empty = sort_by_lexicon(lexicon, "", "chat\t4\r\n");
    EXPECT_EQ(empty.non, "");
    EXPECT_EQ(empty.oui, "chat\t4\r\n");
    EXPECT_THROW(load_defi_lexicon("maison 12\r\n", "DEFI_2.txt"), Failure);
    EXPECT_THROW(load_defi_lexicon("maison\tdouze\r\n", "DEFI_2.txt"), Failure);
}

// ---- Listings of the system panel ----

TEST(SystemListings, LemmaFrequenciesSumTheFormsOfEachLemma) {
    // An analysis holds a number of letters to cut, letters to add, then a dot and the category.
    // ".SF" leaves porte as its own lemma, "r.V" makes porter, and "1.SF" cuts the s of portes.
    const BucketTexts dico = buckets({{CLE_ALPHA_LONGUEUR("porte"), "porte,.SF:s/r.V:1s\r\nparis,.N\r\n"},
                                          {CLE_ALPHA_LONGUEUR("portes"), "portes,1.SF:p\r\n"},
                                          {CLE_ALPHA_LONGUEUR("zoo"), "zoo,.SM:s\r\n"},
                                          {CLE_ALPHA_LONGUEUR("élan"_w), std::string("élan,.N\r\n"_w)}});
    // "porte" on the first line, "zoo" on the last without CR LF; "Paris" with its capital.
    const std::string filter = std::string("porte\t7\r\nportes\t2\r\nparis\t100\r\nParis\t5\r\n"
                                           "porte\t50\r\nÉlan\t3\r\nzoo\t4"_w);
    const std::string out = lemma_frequencies(dico, "d", filter, "FILTRE.txt");
    // porte_SF is 7 + 2 = 9, from porte and portes, while porter_V has only the 7 of porte. The
    // first count of porte holds and the later 50 is ignored. Proper nouns are looked up with
    // their capital, so Paris takes 5 and not the 100 of paris.
    EXPECT_EQ(out, std::string("Élan_N\t3\r\nzoo_SM\t4\r\nParis_N\t5\r\nporte_SF\t9\r\nporter_V\t7\r\n"_w));
    // A form absent from the filter file still lists its lemma key, with 0.
    EXPECT_EQ(lemma_frequencies(dico, "d", "", "FILTRE.txt").substr(0, 8), std::string("Élan_N\t0"_w));
    EXPECT_THROW(lemma_frequencies(dico, "d", "zoo\tquatre\r\n", "FILTRE.txt"), Failure);
}

TEST(SystemListings, AmbiguityListing) {
    // SM and V listed; two analyses with a proper noun left out; three analyses listed whole; a code
    // with leading digits cuts the lower-cased form.
    const BucketTexts dico = buckets({{CLE_ALPHA_LONGUEUR("porte"), "porte,.SF:s/r.V:1s\r\nportes,1.SF:p\r\n"},
                                          {CLE_ALPHA_LONGUEUR("nice"), "Nice,.N/.A\r\nNoires,.A:fp/1.SF:p/.N\r\n"}});
    // portes has a single analysis and is not ambiguous, so it is absent. The third column holds
    // what follows the colon and stays empty for a code without one, as for noires_N.
    EXPECT_EQ(ambiguity_listing(dico, "d"),
              "noires\tnoires_A\tfp\r\nnoires\tnoire_SF\tp\r\nnoires\tnoires_N\t\r\n"
              "porte\tporte_SF\ts\r\nporte\tporter_V\t1s\r\n");
    // The first analysis, SM, has no dot to separate the cut from the category.
    EXPECT_THROW(ambiguity_listing(buckets({{BucketKey{4, 3}, "chat,SM/.A\r\n"}}), "d"), Failure);
}

}  // namespace
}  // namespace vd
