/*
 * Turns index texts into the files of a large lexicon, with a map from name to text in place of a
 * disk. The run counts the items of each text, merges these counts in passes, finds frequency
 * limits, then splits the totals into ranges. The counts and the merge passes share one table of
 * buckets, emptied before each use. A pass that fills a bucket takes no new item and leaves those
 * lines to the next, so each item ends up in a single total.
 */
#pragma once
// "Grand lexique" as a plain transcription of its disk passes, against which the relevé's files are
// checked (by its tests, and by the statistics benchmark on a real corpus).

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/numbers.h"
#include "statistics/collections/large_lexicon.h"
#include "statistics/collections/lexicon_keys.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"

namespace vd::testing {

// The relevé as it runs on disk, step by step: per-entry files, merge passes that rewrite them with
// the lines they keep back, "TOTAL_" files sorted through frequency blocks and lists, ranges, and
// the result files. Files are the entries of a map; buckets are scanned in entry order.
class DiskTranscription {
public:
    // Takes the texts of the index files, not their paths. The numbered and "TOTAL_" files are
    // erased as later phases use them up, so the map returned holds the result files alone.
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
                // Only the first text goes to CONTROLE, and before the test for an empty key:
                // lines that give no key appear there although they are not counted.
                if (i == 0) controle += level + "\t" + key + "\t" + std::string(fields[1]) + "\r\n";
                if (key.empty()) continue;
                // New items are accepted throughout this phase; the bucket limit applies to the
                // merge passes only.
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
            // Each pass starts open and so takes in at least the first line it meets, which is why
            // the passes come to an end.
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
                    // Lines kept back count too: the loop stops at a pass that meets no line, and
                    // that pass leaves no total.
                    ++nb_lignes;
                    const std::string item(line.substr(0, line.find('\t')));
                    const long long f = *parse_whole(line.substr(line.find('\t') + 1));
                    // A closed pass still adds to the items it holds. An item kept back once is
                    // not in the buckets, so its later lines are kept back as well. Its whole
                    // frequency thus falls in one pass, and phase 3 can count one item per line.
                    if (!add(item, f, open)) texte_sortie += std::string(line) + "\r\n";
                    // One full bucket closes the pass for all of them. Equality is enough because
                    // a bucket grows by one item at a time and is tested after each line.
                    if (bucket(item).size() == batch_bucket_limit) open = false;
                }
                if (texte_sortie.empty()) disk.erase(name);
                else disk[name] = texte_sortie;
            }
            if (nb_lignes == 0) break;
            const std::string total_name = "TOTAL_" + format_whole(n) + ".txt";
            // Items left out by the sort are missing from N and V too, since phase 3 reads these
            // files.
            disk[total_name] = sorted();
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
                // A frequency of 250,000 counts as one item at 100,000, but adds its full value to
                // nb_occurrences.
                ++per_frequency[std::min(f, 100000LL)];
            }
        }
        std::vector<long long> limit = {1000000000};
        std::string synthese;
        long long running = 0;
        for (long long f = 100000; f >= 1; --f) {
            running += per_frequency[f];
            // With 60,000 items of frequency 10 or more and 50,000 of frequency 9, the count is
            // 110,000 at f = 9 and limit[1] is 9. Range 1 then takes f > 9, and frequency 9 itself
            // goes to range 2.
            if (running > 100000) {
                limit.push_back(f);
                synthese += format_whole(static_cast<long long>(limit.size() - 1)) + "\t" + format_whole(f) + "\r\n";
                running = 0;
            }
        }
        disk["SYNTHESE.txt"] = synthese;
        // Phase 4.
        const std::size_t s_count = limit.size() - 1;
        // A single total, already sorted, becomes DEFI_1 whole even if limits were found. Without
        // any total there is no "DEFI_" file.
        if (totals.size() >= 2) {
            std::vector<std::string> ranges(s_count + 2);
            for (const std::string& total : totals) {
                StringSplit lines;
                DECOUPER_CHAINE(disk[total], "\r\n", lines);
                for (std::string_view line : lines) {
                    if (line.empty()) continue;
                    const long long f = *parse_whole(line.substr(line.find('\t') + 1));
                    // The last range is the default for lines at or below the lowest limit.
                    // Without limits s_count is 0 and the lines go to DEFI_1.
                    std::size_t s = s_count + 1;
                    for (std::size_t r = 1; r <= s_count; ++r)
                        if (f > limit[r] && f <= limit[r - 1]) s = r;
                    // Lines are added total after total, so the order by frequency holds within
                    // the part of each total, not across the range.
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
    // Position of each item in the bucket of the same classes. Both arrays must be cleared
    // together, or old positions would point into new buckets.
    std::unordered_map<std::string, std::size_t> index_[16][21];

    void clear() {
        for (auto& row : buckets_)
            for (Bucket& b : row) b.clear();
        for (auto& row : index_)
            for (auto& i : row) i.clear();
    }
    Bucket& bucket(const std::string& item) {
        const BucketKey k = CLE_INITIALE_LONGUEUR(item);
        return buckets_[k.classe_longueur][k.classe_lettre];
    }
    // Adds to the item's entry, or appends it when `may_append`; false when it was neither. The map
    // stands for the scan of the bucket: items are never repeated in a bucket.
    bool add(const std::string& item, long long f, bool may_append) {
        const BucketKey k = CLE_INITIALE_LONGUEUR(item);
        Bucket& b = buckets_[k.classe_longueur][k.classe_lettre];
        auto& at = index_[k.classe_longueur][k.classe_lettre];
        if (const auto it = at.find(item); it != at.end()) {
            b[it->second].second += f;
            return true;
        }
        if (!may_append) return false;
        // The size is read before the append, while it is still the position the new item will
        // get.
        at.emplace(item, b.size());
        b.emplace_back(item, f);
        return true;
    }
    template <class F>
    void for_each_item(F&& f) {
        // Length class, then letter, then order of arrival: items of equal frequency keep this
        // order in the sorted text.
        for (int length = 1; length <= 15; ++length)
            for (int letter = 0; letter <= 20; ++letter)
                for (const auto& [item, freq] : buckets_[length][letter]) f(item, freq);
    }
    // Frequency blocks 100,000 down to 6, then lists of 5 to 2, then of 1.
    // Items holding "|" are left out, at every level.
    std::string sorted() {
        std::map<long long, std::string, std::greater<>> blocks;
        std::map<long long, std::string, std::greater<>> lists;
        for_each_item([&](const std::string& item, long long f) {
            if (item.find('|') != std::string::npos) return;
            const std::string line = item + "\t" + format_whole(f) + "\r\n";
            // The top block is shared: items of 250,000 and 120,000 stay in walk order there, each
            // line with its own frequency.
            if (f >= 6) blocks[std::min(f, 100000LL)] += line;
            else lists[f] += line;
        });
        std::string out;
        for (const auto& [f, text] : blocks) out += text;
        for (const auto& [f, text] : lists) out += text;
        return out;
    }
};

}  // namespace vd::testing
