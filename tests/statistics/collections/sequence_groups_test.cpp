// The expression searches and the month-by-month sequence search.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "scratch_corpus.h"
#include "statistics/collections/sequence_expressions.h"
#include "statistics/collections/sequence_groups.h"

namespace vd {
namespace {

TEST(ExpressionSearch, OccurrencesAndYears) {
    EXPECT_EQ(count_occurrences("aaaa", "aa"), 2);
    EXPECT_EQ(count_occurrences("un autre, un autre", "un autre"), 2);
    EXPECT_EQ(count_occurrences("Non", "non"), 0);
    EXPECT_EQ(year_of_entry("LEMONDE_2001_03_15"), 2001);
    EXPECT_EQ(year_of_entry("A_B_1850_03_15"), 1850);
    for (std::string_view bad : {"LEMONDE_2001", "LEMONDE_x_03_15", "LEMONDE"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(year_of_entry(bad));
    }
    // Only 1900 to 2020 are written, in order.
    EXPECT_EQ(occurrences_text({{1850, 4}, {1999, 2}, {2001, 0}, {2005, 3}, {2021, 1}}), "1999\t2\r\n2005\t3\r\n");
}

TEST(ExpressionSearch, RightContexts) {
    struct Row {
        std::string_view piece;
        std::int32_t n;
        std::optional<std::string> context;
    };
    const Row rows[] = {
        {" homme, ", 1, "homme"},
        {", ", 1, std::nullopt},
        {" jour", 1, "jour"},
        {" grand homme", 2, "grand homme"},
        {" grand homme", 1, "grand"},
        {" homme.", 2, std::nullopt},
        {" l'homme", 2, "l' homme"},
        {" l'homme", 1, "l"},
        {" porte-parole dit", 1, "porte-parole"},
        {" d\xE9j\xE0 vu", 2, "d\xE9j\xE0 vu"},
        {" Paul", 1, std::nullopt},
        {" \x9Akoda et \x9Ei\x9Ekov", 3, "\x9Akoda et \x9Ei\x9Ekov"},  // š, ž are small letters
        {" \x8Akoda", 1, std::nullopt},                                 // Š a capital
        {" homme  grand", 2, std::nullopt},  // a double blank ends the context
        {" homme 12", 2, std::nullopt},
        {" homme .", 2, std::nullopt},       // the plain texts set signs apart with a blank
        {" l'.", 2, std::nullopt},
        {" grand homme .", 2, "grand homme"},
        {" homme , un", 1, "homme"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.piece);
        EXPECT_EQ(right_context(r.piece, r.n), r.context);
    }
}

TEST(ExpressionSearch, ContextsOfABlock) {
    LexiqueSeaux table;
    std::string block = "\r\nun autre homme, un autre, un autre jour. Un autre Paul et un autre homme";
    count_right_contexts(block, "un autre", false, 1, table);
    std::string out;
    LEXIQUE_EN_CHAINE(table, out);
    EXPECT_EQ(out, "jour\t1\r\nhomme\t2\r\n");  // length class 4 before 5
    // Lower-cased texts with a key typed with a capital: never found.
    block = "Un autre homme";
    count_right_contexts(block, "Un autre", true, 1, table);
    LEXIQUE_EN_CHAINE(table, out);
    EXPECT_EQ(out, "");
    block = "Un autre Homme";
    count_right_contexts(block, "un autre", true, 1, table);
    LEXIQUE_EN_CHAINE(table, out);
    EXPECT_EQ(out, "homme\t1\r\n");
}

TEST(SequenceGroups, KeysAndRuns) {
    EXPECT_EQ(group_keys("JOURNAL_2005_03_17").name(), "JOURNAL_2005_03");
    EXPECT_EQ(group_keys("LE_MONDE_2005_03_17").name(), "LE_MONDE_2005_03");
    EXPECT_EQ(group_keys("X_2005_03"), (GroupKeys{"X", "X_2005"}));
    EXPECT_THROW(group_keys("X_2005"), Failure);
    const auto groups = entry_groups({"A_2005_03_1", "A_2005_03_2", "B_2005_03_1", "A_2005_03_3"});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, "A_2005_03");
    EXPECT_EQ(groups[0].last, 2u);
    EXPECT_EQ(groups[2].name, "A_2005_03");
    EXPECT_EQ(groups[2].first, 3u);
}

class GroupFiles : public testing::ScratchCorpus {
protected:
    // A per-text index of one text holding `lines` (tag, count).
    void index(const std::string& entry, const std::vector<std::pair<std::string, int>>& lines) {
        std::vector<std::string> out{"<---------->"};
        for (const auto& [tag, count] : lines) out.push_back(tag + "\t" + std::to_string(count) + "\t!");
        write("d:/C/SORVEN_TT/LEXINDEX/" + entry + ".txt", out);
    }
    const std::string groups = "d:/C/LEXIQUES/PARMOIS_LISTE";
};

TEST_F(GroupFiles, GroupLexiconsAndMemos) {
    index("A_2005_03_1", {{"<M f=chat >", 3}, {"<M f=Chat >", 2}, {"<M f=le >", 3}});
    index("A_2005_03_2", {{"<M f=mange >", 1}, {"<M f=os >", 1}, {"<M f=le >", 1}, {"<M f=vu >", 1}});
    index("B_2005_03_1", {{"<M f=os >", 1}});
    index("A_2005_03_3", {});
    files_->create_folder(groups + "/LEXIQUES");  // an existing group folder without its other folders
    write_group_lexicons(*files_, "d:/C", "LISTE", {"A_2005_03_1", "A_2005_03_2", "B_2005_03_1", "A_2005_03_3"},
                        NiveauReleve::lower_forms, nullptr);
    // A_2005_03 was written twice: the second time from entry 4 alone, which holds nothing.
    EXPECT_EQ(read(groups + "/LEXIQUES/A_2005_03.txt"), "");
    EXPECT_EQ(read(groups + "/MEMOS/MEMO_A_2005_03.txt"), "0\r\n0");
    EXPECT_EQ(read(groups + "/LEXIQUES/B_2005_03.txt"), "os\t1");
    EXPECT_EQ(read(groups + "/MEMOS/MEMO_B_2005_03.txt"), "1\r\n1");
    // The SEQUENCES folder comes with the files of "seq_provi".
    EXPECT_FALSE(files_->folder_exists(groups + "/SEQUENCES"));

    // Another run whose files would replace those of the first goes into the next group folder.
    const ReleveResult second = write_group_lexicons(*files_, "d:/C", "LISTE", {"A_2005_03_1", "A_2005_03_2"},
                                                     NiveauReleve::lower_forms, nullptr);
    EXPECT_EQ(second.dossier, groups + "_2");
    EXPECT_FALSE(second.unchanged);
    // 12 occurrences of 5 forms lower-cased; bucket order (v, l, o, then longer items), not by frequency.
    EXPECT_EQ(read(groups + "_2/LEXIQUES/A_2005_03.txt"), "vu\t1\r\nle\t4\r\nos\t1\r\nchat\t5\r\nmange\t1");
    EXPECT_EQ(read(groups + "_2/MEMOS/MEMO_A_2005_03.txt"), "12\r\n5");
    EXPECT_EQ(read(groups + "/LEXIQUES/A_2005_03.txt"), "");
    EXPECT_EQ(read(groups + "/MEMOS/MEMO_A_2005_03.txt"), "0\r\n0");

    EXPECT_THROW(write_group_lexicons(*files_, "d:/C", "LISTE", {"A_2005"}, NiveauReleve::lower_forms, nullptr), Failure);
}

TEST_F(GroupFiles, ARunAgainFindsTheSameFilesOrGoesOnInTheLatestFolder) {
    index("A_2005_03_1", {{"<M f=Chat >", 3}});
    index("B_2005_03_1", {{"<M f=os >", 1}});
    write(groups + "/LISTE_SEQ.txt", {"SEQ_A_2005_03"});  // the user's own file: the folder is taken as it is
    const std::vector<std::string> both{"A_2005_03_1", "B_2005_03_1"};
    EXPECT_EQ(write_group_lexicons(*files_, "d:/C", "LISTE", both, NiveauReleve::lower_forms, nullptr).dossier, groups);
    const std::string memo = read(groups + "/MEMOS/MEMO_A_2005_03.txt");

    // The very same files: nothing is written, not even the same bytes again.
    const std::uint64_t writes = files_->writes_counted();
    const ReleveResult again = write_group_lexicons(*files_, "d:/C", "LISTE", both, NiveauReleve::lower_forms, nullptr);
    EXPECT_TRUE(again.unchanged);
    EXPECT_EQ(again.dossier, groups);
    EXPECT_EQ(files_->writes_counted(), writes);

    // Another level: the next folder. A group of its own, B alone, then fits in that latest folder.
    EXPECT_EQ(write_group_lexicons(*files_, "d:/C", "LISTE", both, NiveauReleve::written_forms, nullptr).dossier, groups + "_2");
    EXPECT_EQ(latest_group_folder(*files_, "d:/C", "LISTE"), groups + "_2");
    index("C_2005_04_1", {{"<M f=os >", 2}});
    EXPECT_EQ(write_group_lexicons(*files_, "d:/C", "LISTE", {"C_2005_04_1"}, NiveauReleve::lower_forms, nullptr).dossier,
              groups + "_2");
    EXPECT_EQ(read(groups + "/MEMOS/MEMO_A_2005_03.txt"), memo);
    EXPECT_FALSE(files_->folder_exists(groups + "_3"));
}

TEST_F(GroupFiles, LemmasAskedOfIndexFilesWithoutThemMakeNoFolderNorFile) {
    index("A_2005_03_1", {{"<M f=chat >", 3}});
    EXPECT_EQ(write_group_lexicons(*files_, "d:/C", "LISTE", {"A_2005_03_1"}, NiveauReleve::lemmas, nullptr).outcome,
              ReleveOutcome::no_lemmas);
    EXPECT_FALSE(files_->folder_exists(groups));
    index("A_2005_03_1", {{"<M f=chat l=chat_SM >", 3}});
    EXPECT_EQ(write_group_lexicons(*files_, "d:/C", "LISTE", {"A_2005_03_1"}, NiveauReleve::lemmas, nullptr).outcome,
              ReleveOutcome::written);
    EXPECT_EQ(read(groups + "/LEXIQUES/A_2005_03.txt"), "chat_SM\t3");
}

// Exclusion lists written by hand: stop words o1 to o5 and "le", dates, proper nouns, a compound.
SequenceExclusions hand_lists() {
    SequenceExclusions lists;
    for (const char* w : {"o1", "o2", "o3", "o4", "o5", "le"}) lists.mots_outils.emplace(w);
    lists.dates_nombres["mars"] = 1;
    for (const char* w : {"paris", "lyon"}) lists.noms_propres.emplace(w);
    lists.composes_exclus.append(sequence_key("pomme terre"), "pomme terre");
    return lists;
}

std::string tags(const std::vector<std::string_view>& forms) {
    std::string out;
    for (std::string_view f : forms)
        out += f == "." ? std::string("<PC f=. l=PT >.") : "<M k=1 f=" + std::string(f) + " l=x_SM x=ms >";
    return out;
}

std::string lexicon(const std::vector<std::pair<std::string, int>>& items) {
    std::string out;
    for (const auto& [item, f] : items) out += item + "\t" + std::to_string(f) + "\r\n";
    return out;
}

TEST(GroupSequences, RunsAndThresholds) {
    const SequenceExclusions lists = hand_lists();
    const std::string lex = lexicon({{"a", 5}, {"b", 5}, {"c", 5}, {"d", 5}, {"o1", 5}, {"o2", 5}, {"o3", 5},
                                     {"o4", 5}, {"o5", 5}, {"rare", 2}, {"mars", 5}, {"2005", 5}, {"paris", 5},
                                     {"lyon", 5}, {"pomme", 5}, {"terre", 5}, {"\xA7" "aaa", 5}, {"bb", 5}});
    GroupSequences g(lists, 3, lex, "G.txt");
    const std::vector<std::vector<std::string_view>> lines = {
        {".", "a", "b", "c", "d", "."},              // a b c d, b c d, c d; "d" alone is refused
        {"a", "o1", "o2", "b"},                      // 4 > 3
        {"a", "o1", "o2", "rare"},                   // a o1 o2: 3 > 3 fails; rare (2 < 3) ends the run
        {"a", "b", "o1", "o2", "o3", "o4", "o5"},    // 7 > 6, trimmed by four to a b o1
        {"mars", "2005"},                            // a date then a year: refused
        {"paris", "lyon"},                           // two proper nouns
        {"paris", "b"},                              // one proper noun
        {"pomme", "terre"},                          // a compound
        {"\xA7" "aaa", "bb"},                           // key word of letter class 0: never written
    };
    for (const auto& l : lines) g.count_line(tags(l));
    for (const auto& l : lines) g.count_line(tags(l));
    // Counted twice each: 2 > 3 / 2. By bucket of the key word: "a", "b", "c", then "o1", then "paris".
    EXPECT_EQ(g.write(), "a b c d\t2\r\nb c d\t2\r\nc d\t2\r\na o1 o2 b\t2\r\na b o1\t2\r\nparis b\t2\r\n");
}

TEST(GroupSequences, CountsAboveHalfTheThreshold) {
    const SequenceExclusions lists = hand_lists();
    for (std::int32_t seuil : {4, 5}) {
        SCOPED_TRACE(seuil);
        GroupSequences g(lists, seuil, lexicon({{"a", 5}, {"b", 5}, {"c", 5}, {"d", 5}}), "G.txt");
        for (int i = 0; i < 2; ++i) g.count_line(tags({"a", "b"}));
        for (int i = 0; i < 3; ++i) g.count_line(tags({"c", "d"}));
        EXPECT_EQ(g.write(), "c d\t3\r\n");
    }
    EXPECT_THROW(GroupSequences(lists, 3, "a 5\r\n", "G.txt"), Failure);
}

TEST_F(GroupFiles, SequenceFilesOfARunAgainTakeOneSuffixOrStandAlready) {
    files_->create_folder(groups + "/LEXIQUES");
    files_->write_file(groups + "/LEXIQUES/A_2005_03.txt", lexicon({{"a", 5}, {"b", 5}}));
    files_->write_file(groups + "/LEXIQUES/B_2005_03.txt", lexicon({{"a", 5}, {"b", 5}}));
    for (const char* entry : {"A_2005_03_1", "B_2005_03_1"})
        write(std::string("d:/C/SORVEN_TT/TEXTE_ETIQ/") + entry + ".txt", {tags({"a", "b"}), tags({"a", "b"})});
    const SequenceExclusions lists = hand_lists();
    const std::vector<std::string> liste{"A_2005_03_1", "B_2005_03_1"};
    const std::vector<std::string> plain{"SEQ_A_2005_03.txt", "SEQ_B_2005_03.txt"};

    const GroupSequencesWritten first = write_group_sequences(*files_, "d:/C", "LISTE", liste, lists, 3);
    EXPECT_EQ(first.dossier, groups + "/SEQUENCES");
    EXPECT_EQ(first.names, plain);
    EXPECT_FALSE(first.suffixed);
    EXPECT_EQ(read(groups + "/SEQUENCES/SEQ_A_2005_03.txt"), "a b\t2\r\n");

    const std::uint64_t writes = files_->writes_counted();
    EXPECT_TRUE(write_group_sequences(*files_, "d:/C", "LISTE", liste, lists, 3).unchanged);
    EXPECT_EQ(files_->writes_counted(), writes);

    // Another threshold: the whole set takes the first suffix free for every file of it ("_2" is taken
    // for B by another file).
    files_->write_file(groups + "/SEQUENCES/SEQ_B_2005_03_2.txt", "x\t9\r\n");
    const GroupSequencesWritten other = write_group_sequences(*files_, "d:/C", "LISTE", liste, lists, 4);
    EXPECT_TRUE(other.suffixed);
    EXPECT_EQ(other.names, (std::vector<std::string>{"SEQ_A_2005_03_3.txt", "SEQ_B_2005_03_3.txt"}));
    EXPECT_EQ(read(groups + "/SEQUENCES/SEQ_A_2005_03_3.txt"), "");
    EXPECT_EQ(read(groups + "/SEQUENCES/SEQ_A_2005_03.txt"), "a b\t2\r\n");
    EXPECT_EQ(read(groups + "/SEQUENCES/SEQ_B_2005_03_2.txt"), "x\t9\r\n");
    EXPECT_FALSE(exists(groups + "/SEQUENCES/SEQ_A_2005_03_2.txt"));
}

// The entries of a folder as on disk, hidden ones (the files of a set aside) included, sorted.
std::set<std::string> entries_of(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

TEST_F(GroupFiles, AFullDiskAtAnyWriteLeavesTheGroupFilesWholeOrAbsent) {
    index("A_2005_03_1", {{"<M f=a >", 5}, {"<M f=b >", 5}});
    index("B_2005_03_1", {{"<M f=a >", 5}, {"<M f=b >", 5}});
    for (const char* entry : {"A_2005_03_1", "B_2005_03_1"})
        write(std::string("d:/C/SORVEN_TT/TEXTE_ETIQ/") + entry + ".txt", {tags({"a", "b"}), tags({"a", "b"})});
    // A group folder that stands already, holding the user's own list alone.
    write(groups + "/LISTE_SEQ.txt", {"SEQ_A_2005_03"});
    const std::filesystem::path folder = root_ / "d" / "C" / "LEXIQUES" / "PARMOIS_LISTE";
    const std::vector<std::string> liste{"A_2005_03_1", "B_2005_03_1"};
    const SequenceExclusions lists = hand_lists();
    DriveTable drives;
    drives.map('d', root_ / "d");

    // Each step fails at its n-th write, for every n up to the writes it makes: the first n past them
    // is a run with room, whose results the next step reads.
    const auto each_write = [&](const std::function<void(const FileSystem&)>& step) {
        const std::set<std::string> before = entries_of(folder);
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE(n);
            FileSystem full(drives);
            full.fill_disk_at(n);
            try {
                step(full);
            } catch (const Failure& failure) {
                EXPECT_NE(failure.what_failed().find("disque plein"), std::string::npos) << failure.what_failed();
                EXPECT_EQ(entries_of(folder), before);
                EXPECT_EQ(entries_of(folder.parent_path()), std::set<std::string>{"PARMOIS_LISTE"});
                continue;
            }
            EXPECT_FALSE(full.disk_filled());
            ASSERT_GT(n, 1u);  // a step that writes nothing tests nothing here
            return;
        }
    };
    each_write([&](const FileSystem& fs) {
        write_group_lexicons(fs, "d:/C", "LISTE", liste, NiveauReleve::lower_forms, nullptr);
    });
    EXPECT_EQ(read(groups + "/MEMOS/MEMO_B_2005_03.txt"), "10\r\n2");
    EXPECT_FALSE(files_->folder_exists(groups + "/SEQUENCES"));
    each_write([&](const FileSystem& fs) { write_group_sequences(fs, "d:/C", "LISTE", liste, lists, 3); });
    EXPECT_EQ(read(groups + "/SEQUENCES/SEQ_B_2005_03.txt"), "a b\t2\r\n");
}

TEST_F(GroupFiles, OccurrencesByYearInPlainOrLowerCasedTexts) {
    write("d:/C/SORVEN_TT/TEXTE_NU/J_2001_03_15.txt", {"<---------->", "Le Chat et le chat."});
    write("d:/C/SORVEN_TT/TEXTE_MIN/J_2001_03_15.txt", {"<---------->", "le chat et le chat."});
    write("d:/C/SORVEN_TT/TEXTE_NU/K_2001_04_01.txt", {"<---------->", "chat", "<---------->", "chatchat"});
    write("d:/C/SORVEN_TT/TEXTE_MIN/K_2001_04_01.txt", {"<---------->", "chat", "<---------->", "chatchat"});
    const std::vector<std::string> liste{"J_2001_03_15", "K_2001_04_01"};
    using Counts = std::map<long long, std::int64_t>;
    EXPECT_EQ(occurrences_by_year(*files_, "d:/C", liste, "chat", true), (Counts{{2001, 5}}));
    // Lower-cased texts: the typed key is lower-cased too.
    EXPECT_EQ(occurrences_by_year(*files_, "d:/C", liste, "Chat", true), (Counts{{2001, 5}}));
    EXPECT_EQ(occurrences_by_year(*files_, "d:/C", liste, "Chat", false), (Counts{{2001, 1}}));
}

TEST_F(GroupFiles, TotalOfSequenceFiles) {
    write(groups + "/SEQUENCES/SEQ_A.txt", {"chat noir\t3", "le grand chien\t2"});
    write(groups + "/SEQUENCES/SEQ_B.txt", {"b c\t1", "chat noir\t4"});
    files_->write_file(groups + "/SEQUENCES/SEQ_C.txt", "");
    const SequenceTotal total = total_sequences(*files_, groups, {"SEQ_A", "SEQ_B", "SEQ_C"});
    EXPECT_EQ(total.texte, "b c\t1\r\nchat noir\t7\r\nle grand chien\t2");
    EXPECT_EQ(total.nb_occurrences, 10);
    const SequenceTotal empty = total_sequences(*files_, groups, {"SEQ_C"});
    EXPECT_EQ(empty.texte, "");
    EXPECT_EQ(empty.nb_occurrences, 0);
}

}  // namespace
}  // namespace vd
