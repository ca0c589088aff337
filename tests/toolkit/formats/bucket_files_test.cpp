/*
 * Checks the order in which buckets, pairs of a length and a class, are walked, and that the index
 * functions, the file names and the whole-folder reads agree with that order. A folder's texts are
 * held in a plain vector, so a bucket is found only by its place in the walk. The file texts come
 * from a map in memory.
 */
#include "toolkit/formats/bucket_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "toolkit/formats/compound_files.h"
#include "toolkit/formats/foreign_word_files.h"

using namespace vd;

namespace {

std::vector<BucketKey> keys_of(const BucketWalk& walk) { return {walk.begin(), walk.end()}; }

}  // namespace

TEST(BucketFiles, WalksGoInFileOrder) {
    struct Row {
        std::string_view name;
        BucketWalk walk;
        std::size_t size;
        BucketKey first, second, last;
    };
    // Sizes are lengths times classes: {8, 2, 0} goes from 8 down to 2 with classes 0 to 20, so 7
    // * 21 = 147.
    const Row rows[] = {
        {"the 300 bucket files", file_buckets(), 300, {1, 1}, {1, 2}, {15, 20}},
        {"letter class 0 first in each length class", lettered_and_class_0_buckets(), 315, {1, 0}, {1, 1}, {15, 20}},
        {"the 140 files of a compound half", compound_buckets(), 140, {2, 1}, {2, 2}, {8, 20}},
        {"word counts downwards", BucketWalk{8, 2, 0}, 147, {8, 0}, {8, 1}, {2, 20}},
        {"the 165 foreign-word lists", foreign_lists(), 165, {1, 1}, {1, 2}, {15, 11}},
        {"one length class", BucketWalk{5, 5, 1}, 20, {5, 1}, {5, 2}, {5, 20}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<BucketKey> keys = keys_of(r.walk);
        // Stops here on a wrong count, since the lines below index the first two keys and the
        // last.
        ASSERT_EQ(keys.size(), r.size);
        EXPECT_EQ(r.walk.size(), r.size);
        EXPECT_EQ(keys[0], r.first);
        EXPECT_EQ(keys[1], r.second);
        EXPECT_EQ(keys.back(), r.last);
    }
    // The place of a key in the walk of the files, both ways.
    std::size_t i = 0;
    for (const BucketKey key : file_buckets()) {
        // The class varies fastest, 20 to a length: {1, 20} is at 19 and {2, 1} at 20.
        EXPECT_EQ(bucket_file_index(key), i);
        EXPECT_EQ(bucket_of_file(i), key);
        ++i;
    }
    i = 0;
    for (const auto [n, c] : compound_buckets()) EXPECT_EQ(compound_bucket_index(n, c), i++);
    i = 0;
    for (const auto [length, language] : foreign_lists()) EXPECT_EQ(foreign_index(length, language), i++);
}

TEST(BucketFiles, NamesOfTheFiles) {
    EXPECT_EQ(bucket_path("c:/res/dico/sorven", {7, 3}), "c:/res/dico/sorven/7c.txt");
    EXPECT_EQ(bucket_path("x", {15, 20}), "x/15t.txt");
    // Class 0 has no file among the 300, so its path is refused rather than built.
    EXPECT_THROW(bucket_path("x", {3, 0}), Failure);
    EXPECT_EQ(compound_bucket_path("c:/res/dico/comp/namb", 3, 16), "c:/res/dico/comp/namb/3p.txt");
    // Only the statistics window asks for letter class 0, which no command writes.
    EXPECT_EQ(compound_bucket_path("amb", 8, 0), "amb/8`.txt");
    EXPECT_EQ(compound_half_folder("c:/res/dico/comp", CompoundHalf::amb), "c:/res/dico/comp/amb");
    EXPECT_EQ(foreign_list_name(1, 1), "1_01.txt");
    EXPECT_EQ(foreign_list_name(15, 11), "15_11.txt");
}

TEST(BucketFiles, AFolderIsReadAndWrittenWholeInFileOrder) {
    FileReader::Texts texts;
    // Each text is its own file's name, so a text in the wrong place shows which file was read
    // there.
    for (const BucketKey key : file_buckets()) texts.emplace(bucket_path("m:/f", key), FICHIER_SEAU(key));
    const BucketTexts read = read_bucket_folder(FileReader(texts), "m:/f");
    ASSERT_EQ(read.size(), nb_bucket_files);
    EXPECT_EQ(read[0], "1a.txt");
    EXPECT_EQ(read[bucket_file_index({7, 3})], "7c.txt");
    EXPECT_EQ(read.back(), "15t.txt");

    // One missing file fails the whole read, and the failure carries its full path.
    texts.erase("m:/f/9k.txt");
    try {
        read_bucket_folder(FileReader(texts), "m:/f");
        ADD_FAILURE() << "read without 9k.txt";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "m:/f/9k.txt");
    }

    // Each non-empty line with its bucket and its number in its file.
    BucketTexts lines(nb_bucket_files);
    lines[bucket_file_index({1, 2})] = "x\r\n\r\ny";
    lines[bucket_file_index({15, 1})] = "\r\nz\r\n";
    std::string seen;
    for_each_bucket_line(lines, [&](const BucketKey& key, long number, std::string_view line) {
        seen += FICHIER_SEAU(key) + ":" + std::to_string(number) + ":" + std::string(line) + " ";
    });
    EXPECT_EQ(seen, "1b.txt:1:x 1b.txt:3:y 15a.txt:2:z ");
}
