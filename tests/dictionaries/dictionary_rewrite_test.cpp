// What a dictionary command writes when it rewrites a dictionary: the records of a run beside the
// earlier runs' ones under one shared suffix, never over them; nothing at all for a run that changes
// nothing and has nothing new to record; the backup and buckets only when the buckets change.

#include "dictionaries/dictionary_rewrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "toolkit/dictionary_set.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::contents_under;
using vd::testing::read_bytes;
using vd::testing::write_bytes;

namespace {

class DictionaryRewrite : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / "dictionary_rewrite" / info->name();
        fs::remove_all(root_);
        fs::create_directories(root_ / "dico");
    }
    std::string dico() const { return (root_ / "dico").string(); }
    void put(const std::string& name, std::string_view bytes) const { ASSERT_TRUE(write_bytes(root_ / "dico" / name, bytes)); }
    std::string read(const std::string& name) const { return read_bytes(root_ / "dico" / name); }

    // Stages the records of one run into a set of their own and commits it; returns the names staged.
    std::vector<std::string> commit(const RunRecords& records, bool changed) const {
        std::vector<std::string> names;
        DictionarySet set(files_, root_.string());
        set.commit([&](FileSetCommit& s) { names = records.stage(s, files_, changed); });
        return names;
    }

    const FileSystem files_{DriveTable()};
    fs::path root_;
};

TEST_F(DictionaryRewrite, TheRecordsOfARunShareTheFirstSuffixThatNoneOfThemHolds) {
    RunRecords first(dico());
    first.add("SUPPRESSIONS_FAITES.txt", "chat\r\n");
    first.add("SIMPLIFICATIONS_FAITES.txt", "");
    first.add_refused("");
    EXPECT_EQ(commit(first, true), (std::vector<std::string>{"SUPPRESSIONS_FAITES.txt", "SIMPLIFICATIONS_FAITES.txt"}));

    // Another command's log of the same name stands already as "_2": the run's records go to "_3",
    // together, and the earlier ones stay as they were.
    put("LIGNES_REFUSEES.txt", "a\r\n");
    put("lignes_refusees_2.TXT", "b\r\n");
    RunRecords second(dico());
    second.add("SUPPRESSIONS_FAITES.txt", "");
    second.add("SIMPLIFICATIONS_FAITES.txt", "chou\r\n");
    second.add_refused("x,\tanalyse sans point\r\n");
    EXPECT_EQ(commit(second, true), (std::vector<std::string>{"SUPPRESSIONS_FAITES_3.txt", "SIMPLIFICATIONS_FAITES_3.txt",
                                                              "LIGNES_REFUSEES_3.txt"}));
    EXPECT_EQ(read("SUPPRESSIONS_FAITES.txt"), "chat\r\n");
    EXPECT_EQ(read("SIMPLIFICATIONS_FAITES.txt"), "");
    EXPECT_EQ(read("lignes_refusees_2.TXT"), "b\r\n");
    EXPECT_EQ(read("SIMPLIFICATIONS_FAITES_3.txt"), "chou\r\n");
    EXPECT_EQ(read("LIGNES_REFUSEES_3.txt"), "x,\tanalyse sans point\r\n");

    // A run that left its dictionary as it was writes only the records that hold a line.
    RunRecords third(dico());
    third.add("COMPLEMENT_PBS.txt", "");
    third.add_refused("y,\tanalyse sans point\r\n");
    EXPECT_EQ(commit(third, false), std::vector<std::string>{"LIGNES_REFUSEES_4.txt"});
    EXPECT_FALSE(fs::exists(root_ / "dico" / "COMPLEMENT_PBS.txt"));
}

TEST_F(DictionaryRewrite, ARecordIsNewsUnlessTheLatestOfItsNameHoldsItAlready) {
    RunRecords records(dico());
    records.add("COMPLEMENT_PBS.txt", "chou,.SF:s\r\n");
    records.add("SUPPRESSIONS_2.txt", "");  // an empty record is never news
    EXPECT_TRUE(records.news(files_));
    put("COMPLEMENT_PBS.txt", "chou,.SF:s\r\n");
    EXPECT_FALSE(records.news(files_));
    // The latest is the highest number, past a gap, whatever the letter case; a folder is no record.
    put("COMPLEMENT_PBS_4.TXT", "autre\r\n");
    EXPECT_TRUE(records.news(files_));
    put("complement_pbs_12.txt", "chou,.SF:s\r\n");
    fs::create_directories(root_ / "dico" / "COMPLEMENT_PBS_13.txt");
    put("COMPLEMENT_PBS_x.txt", "autre\r\n");
    EXPECT_FALSE(records.news(files_));
}

TEST_F(DictionaryRewrite, OnlyARunThatChangesTheBucketsWritesThemWithTheirBackup) {
    const std::string folder = dico() + "/sorven";
    const BucketTexts old(nb_bucket_files, "");
    BucketTexts texts = old;
    texts[3] = "chat,.SM:s\r\n";
    const auto run = [&](const BucketTexts& before, const BucketTexts& after, const RunRecords& records) {
        DictionaryWritten written;
        DictionarySet set(files_, root_.string());
        set.commit([&](FileSetCommit& s) { written = stage_dictionary_rewrite(s, files_, folder, "20240102_030405", before, after, records); });
        return written;
    };
    RunRecords records(dico());
    records.add("SUPPRESSIONS_2.txt", "chien,.SM:s\r\n");

    // A folder made by the run: no backup.
    DictionaryWritten written = run({}, old, RunRecords(dico()));
    EXPECT_TRUE(written.changed);
    EXPECT_EQ(written.names, std::vector<std::string>{"sorven"});
    EXPECT_EQ(read_bucket_folder(files_, folder), old);

    written = run(old, texts, records);
    EXPECT_EQ(written.names, (std::vector<std::string>{"sorven", "sorven_20240102_030405", "SUPPRESSIONS_2.txt"}));
    EXPECT_EQ(read_bucket_folder(files_, folder), texts);
    EXPECT_EQ(read_bucket_folder(files_, folder + "_20240102_030405"), old);
    EXPECT_EQ(written_text(files_, written), "Fichiers \xE9" "crits dans " + dico() +
                                                 " : sorven, sorven_20240102_030405, SUPPRESSIONS_2.txt");

    // The same run again: the buckets hold their bytes and the record is the latest one: nothing.
    const auto before = contents_under(root_);
    written = run(texts, texts, records);
    EXPECT_FALSE(written.changed);
    EXPECT_TRUE(written.names.empty());
    EXPECT_EQ(contents_under(root_), before);
    EXPECT_EQ(written_text(files_, written), "Le dictionnaire n'a pas chang\xE9 : rien n'a \xE9t\xE9 \xE9" "crit.");

    // Left as it was with a new record to keep: the record alone.
    RunRecords other(dico());
    other.add("SUPPRESSIONS_2.txt", "chat,.SM:s\r\n");
    written = run(texts, texts, other);
    EXPECT_EQ(written.names, std::vector<std::string>{"SUPPRESSIONS_2_2.txt"});
    EXPECT_FALSE(fs::exists(root_ / "dico" / "sorven_20240102_030405_2"));
    EXPECT_EQ(written_text(files_, written, "La liste n'a pas chang\xE9"),
              "La liste n'a pas chang\xE9.\r\nFichier \xE9" "crit : " + dico() + "/SUPPRESSIONS_2_2.txt");
}

TEST_F(DictionaryRewrite, AListIsRewrittenOnlyWhenItChangesItsOldBytesKeptBesideIt) {
    const std::string list = dico() + "/COMPOSANTS.txt";
    const auto run = [&](std::string_view text) {
        std::vector<std::string> names;
        DictionarySet set(files_, root_.string());
        set.commit([&](FileSetCommit& s) { names = stage_list_rewrite(s, files_, list, "20240102_030405", text); });
        return names;
    };
    EXPECT_EQ(run("chat\r\n"), std::vector<std::string>{"COMPOSANTS.txt"});
    EXPECT_EQ(run("chat\r\n"), std::vector<std::string>{});
    EXPECT_EQ(run("chien\r\n"), (std::vector<std::string>{"COMPOSANTS.txt", "COMPOSANTS_20240102_030405.txt"}));
    EXPECT_EQ(run("chat\r\n"), (std::vector<std::string>{"COMPOSANTS.txt", "COMPOSANTS_20240102_030405_2.txt"}));
    EXPECT_EQ(read("COMPOSANTS_20240102_030405.txt"), "chat\r\n");
    EXPECT_EQ(read("COMPOSANTS_20240102_030405_2.txt"), "chien\r\n");
    EXPECT_EQ(read("COMPOSANTS.txt"), "chat\r\n");
}

}  // namespace
