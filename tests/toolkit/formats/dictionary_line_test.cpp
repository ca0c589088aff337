/*
 * Checks the checked_ readers of dictionary lines, analyses, lemma keys and tab pairs, then the
 * walks over bucket texts that rely on such lines. Failures are caught by one helper and returned
 * as values, so each test can compare the cause, file and line. The walk tests put text in the
 * slot of a single bucket, (4, 3), which must be reported as 4c.txt.
 */
#include "toolkit/formats/dictionary_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/failure.h"
#include "toolkit/formats/filtering_buckets.h"
#include "toolkit/formats/tab_pair.h"

using namespace vd;

namespace {

// The failure that `read` throws, or none.
std::optional<Failure> failure_of(const std::function<void()>& read) {
    // Only a Failure becomes a value; an exception of another type passes through and fails the
    // test.
    try {
        read();
    } catch (const Failure& f) {
        return f;
    }
    return std::nullopt;
}

}  // namespace

TEST(DictionaryLine, EachFaultHasOneMessage) {
    // Output buffer shared by the two lemma key rows, which capture it by reference, and by the
    // checks after the loop.
    std::string lemme;
    struct Row {
        std::string_view name;
        std::function<void()> read;
        std::string_view message;
    };
    const Row rows[] = {
        {"line without comma", [] { checked_dictionary_line("chien", "D", 3); }, "ligne de dictionnaire sans virgule"},
        {"analysis without dot", [] { checked_analysis("chat", "0SM", "D", 3); }, "analyse sans point"},
        {"cut beyond the form", [] { checked_analysis("chat", "5.SM", "D", 3); }, "coupe plus longue que la forme"},
        {"lemma key without dot", [&] { checked_lemma_key("chat", "SM", lemme, "D", 3); }, "analyse sans point"},
        {"lemma key cutting too much", [&] { checked_lemma_key("chat", "99.SM", lemme, "D", 3); },
         "coupe plus longue que la forme"},
        {"pair without TAB", [] { checked_tab_pair("chat", "D", 3); }, "ligne sans tabulation"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<Failure> f = failure_of(r.read);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->what_failed(), r.message);
        EXPECT_EQ(f->file(), "D");
        EXPECT_EQ(f->line(), 3);
    }
    // "2l" cuts two characters from "chevaux", leaving "cheva", and adds "l", which gives
    // "cheval". The key joins the category to it with "_" and leaves out the inflection code ":p".
    EXPECT_EQ(checked_lemma_key("chevaux", "2l.SM:p", lemme, "D", 1).chaine_travail, "SM");
    EXPECT_EQ(lemme, "cheval_SM");
    const DictionaryAnalysis a = checked_analysis("chevaux", "2l.SM:p", "D", 1);
    lemma_of("chevaux", a, lemme);
    EXPECT_EQ(lemme, "cheval");
}

TEST(DictionaryLine, BucketWalksNameTheBucketFileOfABadLine) {
    BucketTexts texts(nb_bucket_files);
    texts[bucket_file_index({4, 3})] = "chat,.SM:s\r\nchien\r\n";
    const std::optional<Failure> no_comma =
        failure_of([&] { for_each_dictionary_line(texts, "c:/sorven", [](const DictionaryBucketLine&) {}); });
    ASSERT_TRUE(no_comma.has_value());
    EXPECT_EQ(no_comma->message(), "Erreur : ligne de dictionnaire sans virgule (fichier c:/sorven/4c.txt, ligne 2)");

    texts[bucket_file_index({4, 3})] = "chat\t3\r\n\r\nchien 4\r\n";
    const std::optional<Failure> no_tab = failure_of([&] { for_each_tab_pair(texts, "c:/F", [](auto&&...) {}); });
    ASSERT_TRUE(no_tab.has_value());
    EXPECT_EQ(no_tab->message(), "Erreur : ligne sans tabulation (fichier c:/F/4c.txt, ligne 3)");
}

TEST(FilteringBuckets, FormsAboveAFrequencyAndTheFaultsOfALine) {
    BucketTexts texts(nb_bucket_files);
    texts[bucket_file_index({4, 3})] = "chat\t3\r\n\r\nchez\t1\r\ncuir\t-2\r\n";
    FrequencyTable table;
    // The limit is strict: with 1, "chat" at 3 is kept while "chez" at exactly 1 and "cuir" at -2
    // are left out.
    add_filtering_lines(texts, "c:/F", 1, table);
    ASSERT_EQ(table.count({4, 3}), 1u);
    EXPECT_EQ(table.key({4, 3}, 0), "chat");
    EXPECT_EQ(table.value({4, 3}, 0), 3);

    // Text that is no number and a number beyond 32 bits have separate messages: 2147483648 is one
    // above the largest value.
    const std::pair<std::string_view, std::string_view> faults[] = {
        {"chat\ttrois\r\n", "nombre illisible"},
        {"chat\t2147483648\r\n", "nombre hors limites"},
        {"chat 3\r\n", "ligne sans tabulation"},
    };
    for (const auto& [text, message] : faults) {
        SCOPED_TRACE(text);
        texts[bucket_file_index({4, 3})] = text;
        FrequencyTable t;
        const std::optional<Failure> f = failure_of([&] { add_filtering_lines(texts, "c:/F", 0, t); });
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->what_failed(), message);
        EXPECT_EQ(f->file(), "c:/F/4c.txt");
    }
}
