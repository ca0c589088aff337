/*
 * Checks the keys that category_keys derives from a tag's category and code, including how often
 * each one is repeated. The table test goes through counted, which folds the list into a map and
 * so loses the order; the last test compares the raw list to pin that order down.
 */
#include "exploration/index/category_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace vd;

namespace {

// The keys with the number of times each comes.
std::map<std::string, int> counted(std::string_view categorie, std::string_view code_x) {
    std::vector<std::string> keys;
    category_keys(categorie, code_x, keys);
    std::map<std::string, int> out;
    for (const std::string& k : keys) ++out[k];
    return out;
}

}  // namespace

TEST(CategoryKeys, KeysAndRepetitionsOfATag) {
    struct Row {
        const char* name;
        std::string_view categorie, code_x;
        std::map<std::string, int> expected;
    };
    // Whole maps are compared, so an unexpected key fails as surely as a missing one. For "SM"
    // with "p" the counts add up to 11 keys, "mp" joining the gender letter to the one-letter
    // code. With "3fsab", the fourth and fifth characters appear in no key and only raise the
    // count of "P".
    const Row rows[] = {
        {"noun plural", "SM", "p", {{"SM", 2}, {"SMp", 2}, {"S", 2}, {"Sp", 2}, {"p", 2}, {"mp", 1}}},
        {"verb: no single letter of p s m f y x", "V", "3a",
         {{"V", 3}, {"V3", 1}, {"V3a", 1}, {"Va", 1}, {"3", 1}, {"3a", 1}, {"a", 1}}},
        {"no code", "ADV", "", {{"ADV", 2}, {"AD", 2}, {"A", 2}}},
        {"two characters", "D", "ms", {{"D", 3}, {"Dm", 1}, {"Dms", 1}, {"Ds", 1}, {"m", 1}, {"ms", 1}, {"s", 1}}},
        {"five characters: the fourth and later add the bare prefix", "P", "3fsab",
         {{"P", 6}, {"P3", 1}, {"P3f", 1}, {"Pf", 1}, {"Ps", 1}, {"3", 1}, {"3f", 1}, {"f", 1}, {"s", 1}}},
        {"feminine singular noun", "SF", "s", {{"SF", 2}, {"SFs", 2}, {"S", 2}, {"Ss", 2}, {"s", 2}, {"fs", 1}}},
        {"noun with a longer code gets no gender key", "SF", "ps",
         {{"SF", 3}, {"SFp", 1}, {"SFps", 1}, {"SFs", 1}, {"S", 3}, {"Sp", 1}, {"Sps", 1}, {"Ss", 1},
          {"p", 1}, {"ps", 1}, {"s", 1}}},
        {"empty category", "", "s", {{"s", 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(counted(row.categorie, row.code_x), row.expected);
    }
}

TEST(CategoryKeys, KeysComeInTheOrderOfTheirFirstProduction) {
    std::vector<std::string> keys;
    category_keys("SM", "p", keys);
    // The full category comes before its first letter, each bare and then with the code, and the
    // gender key comes last. Repeats stand side by side.
    const std::vector<std::string> expected{"SM", "SM", "SMp", "SMp", "S", "S", "Sp", "Sp", "p", "p", "mp"};
    EXPECT_EQ(keys, expected);
}
