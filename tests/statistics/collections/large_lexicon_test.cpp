#include "statistics/collections/large_lexicon.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "scratch_corpus.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/string_split.h"

using namespace vd;

namespace {

// The relevé as it runs on disk, step by step: per-entry files, merge passes that rewrite them with
// the lines they keep back, "TOTAL_" files sorted through frequency blocks and lists, ranges, and
// the result files. Files are the entries of a map; buckets are scanned in entry order.
class DiskTranscription {
public:
    std::map<std::string, std::string> run(const std::vector<std::string>& index_files, NiveauReleve niveau,
                                           const PostClitics& postclitiques) {
        std::map<std::string, std::string> disk;
        const std::string level = format_whole(static_cast<int>(niveau));
        std::string controle;
        // Phase 1.
        for (std::size_t i = 0; i < index_files.size(); ++i) {
            clear();
            StringSplit lines, fields;
            DECOUPER_CHAINE(index_files[i], "\r\n", lines);
            for (std::string_view line : lines) {
                if (line.empty() || line == "<---------->") continue;
                DECOUPER_CHAINE(line, "\t", fields);
                std::string key;
                lexicon_key(ANALYSER_BALISE_FORME_LEMME(fields[0]), niveau, &postclitiques, AmbiguousLemmas::apart, key);
                if (i == 0) controle += level + "\t" + key + "\t" + std::string(fields[1]) + "\r\n";
                if (key.empty()) continue;
                add(key, *parse_whole(fields[1]), true);
            }
            std::string text;
            for_each_item([&](const std::string& item, long long f) { text += item + "\t" + format_whole(f) + "\r\n"; });
            disk[format_whole(static_cast<long long>(i + 1)) + ".txt"] = text;
        }
        // Phase 2.
        std::vector<std::string> totals;
        for (int n = 1;; ++n) {
            clear();
            bool open = true;
            long nb_lignes = 0;
            for (std::size_t j = 1; j <= index_files.size(); ++j) {
                const std::string name = format_whole(static_cast<long long>(j)) + ".txt";
                if (!disk.count(name)) continue;
                std::string texte_sortie;
                StringSplit lines;
                const std::string file = disk[name];
                DECOUPER_CHAINE(file, "\r\n", lines);
                for (std::string_view line : lines) {
                    if (line.empty()) continue;
                    ++nb_lignes;
                    const std::string item(line.substr(0, line.find('\t')));
                    const long long f = *parse_whole(line.substr(line.find('\t') + 1));
                    if (!add(item, f, open)) texte_sortie += std::string(line) + "\r\n";
                    if (bucket(item).size() == batch_bucket_limit) open = false;
                }
                if (texte_sortie.empty()) disk.erase(name);
                else disk[name] = texte_sortie;
            }
            if (nb_lignes == 0) break;
            const std::string total_name = "TOTAL_" + format_whole(n) + ".txt";
            disk[total_name] = sorted(niveau == NiveauReleve::lemmes);
            totals.push_back(total_name);
        }
        // Phase 3.
        std::map<long long, long long> per_frequency;
        long long nb_occurrences = 0, nb_vocables = 0;
        for (const std::string& total : totals) {
            StringSplit lines;
            DECOUPER_CHAINE(disk[total], "\r\n", lines);
            for (std::string_view line : lines) {
                if (line.empty()) continue;
                const long long f = *parse_whole(line.substr(line.find('\t') + 1));
                ++nb_vocables;
                nb_occurrences += f;
                ++per_frequency[std::min(f, 100000LL)];
            }
        }
        std::vector<long long> limit = {1000000000};
        std::string synthese;
        long long running = 0;
        for (long long f = 100000; f >= 1; --f) {
            running += per_frequency[f];
            if (running > 100000) {
                limit.push_back(f);
                synthese += format_whole(static_cast<long long>(limit.size() - 1)) + "\t" + format_whole(f) + "\r\n";
                running = 0;
            }
        }
        disk["SYNTHESE.txt"] = synthese;
        // Phase 4.
        const std::size_t s_count = limit.size() - 1;
        if (totals.size() >= 2) {
            std::vector<std::string> ranges(s_count + 2);
            for (const std::string& total : totals) {
                StringSplit lines;
                DECOUPER_CHAINE(disk[total], "\r\n", lines);
                for (std::string_view line : lines) {
                    if (line.empty()) continue;
                    const long long f = *parse_whole(line.substr(line.find('\t') + 1));
                    std::size_t s = s_count + 1;
                    for (std::size_t r = 1; r <= s_count; ++r)
                        if (f > limit[r] && f <= limit[r - 1]) s = r;
                    ranges[s] += std::string(line) + "\r\n";
                }
                disk.erase(total);
            }
            for (std::size_t s = 1; s <= s_count + 1; ++s)
                disk["DEFI_" + format_whole(static_cast<long long>(s)) + ".txt"] = ranges[s];
        } else if (totals.size() == 1) {
            disk["DEFI_1.txt"] = disk[totals[0]];
            disk.erase(totals[0]);
        }
        disk["MEMO.txt"] = "N = " + format_whole(nb_occurrences) + "\r\nV = " + format_whole(nb_vocables) + "\r\n";
        disk["CONTROLE.txt"] = controle;
        return disk;
    }

private:
    using Bucket = std::vector<std::pair<std::string, long long>>;
    Bucket buckets_[16][21];

    void clear() {
        for (auto& row : buckets_)
            for (Bucket& b : row) b.clear();
    }
    Bucket& bucket(const std::string& item) {
        const BucketKey k = CLE_INITIALE_LONGUEUR(item);
        return buckets_[k.classe_longueur][k.classe_lettre];
    }
    // Adds to the item's entry, or appends it when `may_append`; false when it was neither.
    bool add(const std::string& item, long long f, bool may_append) {
        Bucket& b = bucket(item);
        for (auto& entry : b)
            if (entry.first == item) {
                entry.second += f;
                return true;
            }
        if (!may_append) return false;
        b.emplace_back(item, f);
        return true;
    }
    template <class F>
    void for_each_item(F&& f) {
        for (int length = 1; length <= 15; ++length)
            for (int letter = 0; letter <= 20; ++letter)
                for (const auto& [item, freq] : buckets_[length][letter]) f(item, freq);
    }
    // Frequency blocks 100,000 down to 6, then lists of 5 to 2, then of 1.
    std::string sorted(bool leave_out_bars) {
        std::map<long long, std::string, std::greater<>> blocks;
        std::map<long long, std::string, std::greater<>> lists;
        for_each_item([&](const std::string& item, long long f) {
            if (leave_out_bars && item.find('|') != std::string::npos) return;
            const std::string line = item + "\t" + format_whole(f) + "\r\n";
            if (f >= 6) blocks[std::min(f, 100000LL)] += line;
            else lists[f] += line;
        });
        std::string out;
        for (const auto& [f, text] : blocks) out += text;
        for (const auto& [f, text] : lists) out += text;
        return out;
    }
};

// Item i of the generated corpus: a letter of "a" to "j" then five letters, so that the ten buckets
// of six-letter words each receive thousands of items.
std::string generated_item(long i) {
    std::string item(1, static_cast<char>('a' + i % 10));
    long rest = i / 10;
    for (int k = 0; k < 5; ++k, rest /= 26) item.push_back(static_cast<char>('a' + rest % 26));
    return item;
}

class GrandLexique : public vd::testing::ScratchCorpus {
protected:
    std::map<std::string, std::string> run(const std::vector<std::string>& index_files, NiveauReleve niveau) {
        std::vector<std::string> liste;
        for (std::size_t i = 0; i < index_files.size(); ++i) {
            liste.push_back("E" + format_whole(static_cast<long long>(i)));
            files_->create_folder("d:/corpus/SORVEN_TT/LEXINDEX");
            files_->write_file("d:/corpus/SORVEN_TT/LEXINDEX/" + liste.back() + ".txt", index_files[i]);
        }
        NoReleveProgress progress;
        EXPECT_TRUE(RELEVE_GRAND_LEXIQUE(*files_, {"d:/corpus", liste, niveau, postclitiques_, "240102_0304"}, progress));
        std::map<std::string, std::string> written;
        const std::string folder = "d:/corpus/LEXIQUES/TG_LEXIQUE_240102_0304";
        for (const std::string& name : names(folder)) written[name] = read(folder + "/" + name);
        return written;
    }
    const PostClitics postclitiques_ = PostClitics::from_lines({"il"});
};

TEST_F(GrandLexique, ThreeMergePassesAndTwoRangesGiveTheFilesOfTheDiskPasses) {
    // 110,000 items over four entries; an item may occur in two entries, the second time after the
    // batch that would have settled it closed.
    std::vector<std::string> index_files(4, "<---------->\r\n");
    for (long i = 0; i < 110000; ++i) {
        const std::string tag = "<M f=" + generated_item(i) + " >\t";
        index_files[static_cast<std::size_t>(i % 4)] += tag + format_whole(i % 7 + 1) + "\t!\r\n";
        if (i % 5 == 0) index_files[static_cast<std::size_t>((i / 5) % 4)] += tag + format_whole(i % 3 + 1) + "\t!\r\n";
    }
    index_files[0] += "<M f=Grand >\t150000\t!\r\n<M f=-il >\t120000\t!\r\n<M f=il >\t5\t!\r\n<M f=a|b >\t7\t!\r\n";
    index_files[3] += "<M f=grand >\t3\t!\r\n<M f=9 >\t8\t!\r\n";
    for (std::string& f : index_files) f += "<---------->\r\n";

    const auto expected = DiskTranscription().run(index_files, NiveauReleve::formes_min, postclitiques_);
    const auto written = run(index_files, NiveauReleve::formes_min);
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [name, contents] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(written.count(name));
        EXPECT_TRUE(written.at(name) == contents);
    }
    // Two ranges, and the items of one range come in one sorted run per pass: three passes.
    EXPECT_EQ(written.count("DEFI_2.txt"), 1u);
    EXPECT_EQ(written.count("DEFI_3.txt"), 0u);
    EXPECT_EQ(written.at("SYNTHESE.txt").find("1\t"), 0u);
    EXPECT_TRUE(written.at("DEFI_1.txt").starts_with("il\t120005\r\ngrand\t150003\r\n"));
}

TEST_F(GrandLexique, OnePassGivesTheWholeSortedLexiconAsTheOnlyRangeAtLevelTwoWithoutAmbiguousItems) {
    const std::vector<std::string> index_files = {
        "<---------->\r\n<M f=chat l=chat_SM >\t2\t!\r\n<M f=est l=est_SM/être_V >\t4\t!\r\n<M f=gris >\t1\t!\r\n"
        "<---------->\r\n<M f=le l=le_D >\t3\t!\r\n<---------->\r\n",
        "<---------->\r\n<M f=chat l=chat_SM >\t5\t!\r\n<---------->\r\n"};
    const auto expected = DiskTranscription().run(index_files, NiveauReleve::lemmes, postclitiques_);
    const auto written = run(index_files, NiveauReleve::lemmes);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.at("DEFI_1.txt"), "chat_SM\t7\r\nle_D\t3\r\n");
    EXPECT_EQ(written.at("MEMO.txt"), "N = 10\r\nV = 2\r\n");
    EXPECT_EQ(written.at("CONTROLE.txt").substr(0, 14), "2\tchat_SM\t2\r\n2");
    EXPECT_EQ(written.at("SYNTHESE.txt"), "");
}

TEST_F(GrandLexique, NoItemWritesAnEmptyRangeAndAMemoOfZeros) {
    const auto written = run({"<---------->\r\n<M f=gris >\t1\t!\r\n<---------->\r\n"}, NiveauReleve::noms_propres);
    const std::map<std::string, std::string> expected = {{"CONTROLE.txt", "3\t\t1\r\n"},
                                                         {"DEFI_1.txt", ""},
                                                         {"MEMO.txt", "N = 0\r\nV = 0\r\n"},
                                                         {"SYNTHESE.txt", ""}};
    EXPECT_EQ(written, expected);
}

TEST_F(GrandLexique, ARunFolderAlreadyPresentIsRefusedAndNothingWritten) {
    files_->create_folder("d:/corpus/LEXIQUES/TG_LEXIQUE_s");
    files_->create_folder("d:/corpus/SORVEN_TT/LEXINDEX");
    const std::vector<std::string> liste = {"A"};
    NoReleveProgress progress;
    EXPECT_THROW(RELEVE_GRAND_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::formes_min, postclitiques_, "s"},
                                      progress),
                 Failure);
    EXPECT_TRUE(names("d:/corpus/LEXIQUES/TG_LEXIQUE_s").empty());
}

}  // namespace
