#include "exploration/index/index_dictionaries.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "toolkit/bucket_keys.h"

using namespace vd;

namespace {

IndexTable<KeyEntry> index_of(const std::vector<std::pair<std::string_view, std::int64_t>>& forms) {
    IndexTable<KeyEntry> index;
    for (const auto& [form, frequence] : forms) {
        KeyEntry entry;
        entry.frequence = frequence;
        index.append(CASIER_MOT(form), form, std::move(entry));
    }
    return index;
}

}  // namespace

TEST(IndexDictionaries, LettersByStrippedKeyEqualKeysInVisitingOrder) {
    // "été" (bucket 3t) is visited after "ete" (3e): letter class before entry order.
    // Literals named first: clang 14 crashes on them inside a braced list.
    const std::string_view ete = "été"_w, ecole = "école"_w;
    const auto index = index_of({{ete, 4}, {"ete", 2}, {"Ecole", 1}, {ecole, 3}, {"1999", 7}, {"b", 1}});
    const DictionaryFiles files = build_dictionary(index);
    EXPECT_EQ(files.lettres[4], "1\tEcole\r\n3\técole\r\n2\tete\r\n4\tété\r\n"_w);
    EXPECT_EQ(files.lettres[1], "1\tb\r\n");
    EXPECT_EQ(files.frequentiel, "4\tété\r\n3\técole\r\n2\tete\r\n1\tb\r\n1\tEcole\r\n"_w);
}

TEST(IndexDictionaries, FileWHoldsWToZAndCharacterCodesOrderTheRest) {
    const std::string_view oeuvre = "œuvre"_w;
    const auto index = index_of({{"zebre", 1}, {"yeux", 1}, {"xylo", 1}, {"wagon", 1}, {"oz", 1}, {"o\xff", 1},
                                 {"o\x80", 1}, {oeuvre, 1}});
    const DictionaryFiles files = build_dictionary(index);
    EXPECT_EQ(files.lettres[22], "1\twagon\r\n1\txylo\r\n1\tyeux\r\n1\tzebre\r\n");
    // œ strips to o; the euro sign, kept in the key, sorts after ÿ by character codes (not by bytes).
    EXPECT_EQ(files.lettres[14], "1\tœuvre\r\n1\toz\r\n1\toÿ\r\n1\to€\r\n"_w);
    for (std::size_t i = 0; i < files.lettres.size(); ++i) {
        if (i == 14 || i == 22) continue;
        EXPECT_EQ(files.lettres[i], "") << dictionary_letter(i);
    }
}

TEST(IndexDictionaries, HighFrequenciesFirstThenDecreasingWithoutZero) {
    const auto index = index_of({{"d", 100'000}, {"c", 100'001}, {"b", 0}, {"a", 200'000}, {"e", 100'000}, {"f", 5}});
    const DictionaryFiles files = build_dictionary(index);
    EXPECT_EQ(files.frequentiel, "200000\ta\r\n100001\tc\r\n100000\td\r\n100000\te\r\n5\tf\r\n");
    EXPECT_EQ(files.lettres[1], "0\tb\r\n");
}

TEST(IndexDictionaries, DigitsAndSignsAreInNoFile) {
    const DictionaryFiles files = build_dictionary(index_of({{"1999", 3}, {"-il", 2}}));
    for (const std::string& letter : files.lettres) EXPECT_EQ(letter, "");
    EXPECT_EQ(files.frequentiel, "");
}

// A letter that unaccenting keeps (ø, š, Š, Ÿ) files its form under its base letter, after the forms
// of plain letters (character codes); an unaccented one (Ö, Á, Ñ) among them.
TEST(IndexDictionaries, EveryLetterHasItsFile) {
    const std::string_view orsted = "Ørsted"_w, ostersund = "Östersund"_w, skoda = "Škoda"_w, skoda_lower = "škoda"_w,
                           yvonne = "Ÿvonne"_w, angel = "Ángel"_w, nandu = "Ñandú"_w;
    const auto index = index_of({{orsted, 2}, {ostersund, 3}, {"os", 1}, {skoda, 11}, {skoda_lower, 1}, {"sel", 4},
                                 {yvonne, 1}, {angel, 7}, {nandu, 1}});
    const DictionaryFiles files = build_dictionary(index);
    EXPECT_EQ(files.lettres[14], "1\tos\r\n3\tÖstersund\r\n2\tØrsted\r\n"_w);
    EXPECT_EQ(files.lettres[18], "4\tsel\r\n11\tŠkoda\r\n1\tškoda\r\n"_w);
    EXPECT_EQ(files.lettres[22], "1\tŸvonne\r\n"_w);
    EXPECT_EQ(files.lettres[0], "7\tÁngel\r\n"_w);
    EXPECT_EQ(files.lettres[13], "1\tÑandú\r\n"_w);
}
