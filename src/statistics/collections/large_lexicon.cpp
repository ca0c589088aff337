#include "statistics/collections/large_lexicon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/sorted_lexicon.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

namespace {

constexpr std::int32_t range_size = 100000;      // items a frequency range holds, about
constexpr std::int32_t highest_counted = 100000;  // frequencies above it count as it in the ranges

// The items of the run, each stored once; the per-entry lexicons and the kept-back lines refer to
// them by number.
class ItemPool {
public:
    std::uint32_t id(std::string_view item) {
        if (const auto it = ids_.find(item); it != ids_.end()) return it->second;
        const auto n = static_cast<std::uint32_t>(items_.size());
        items_.emplace_back(item);
        keys_.push_back(CLE_INITIALE_LONGUEUR(item));
        ids_.emplace(items_.back(), n);
        return n;
    }
    const std::string& item(std::uint32_t n) const { return items_[n]; }
    const BucketKey& key(std::uint32_t n) const { return keys_[n]; }

private:
    std::deque<std::string> items_;  // a deque: the map's keys view into it
    std::vector<BucketKey> keys_;
    std::unordered_map<std::string_view, std::uint32_t, TextHash, std::equal_to<>> ids_;
};

// The working name of merge pass n's lexicon (from 0), which names it in a failure: the pass's text is
// kept in memory, not written.
std::string total_name(std::string_view folder, std::size_t n) {
    return std::string(folder) + "/TOTAL_" + format_whole(static_cast<long long>(n + 1)) + ".txt";
}

// One line of a per-entry file: an item and its frequency.
struct EntryLine {
    std::uint32_t item;
    std::int32_t frequency;
};

}  // namespace

std::vector<TotalLine> total_lines(std::string_view total, std::string_view file) {
    std::vector<TotalLine> lines;
    std::vector<std::string_view> texts;
    split_lines(total, texts);
    for (std::size_t n = 0; n < texts.size(); ++n) {
        const auto number = static_cast<long>(n + 1);
        lines.push_back({texts[n], checked_count(checked_tab_pair(texts[n], file, number).valeur, file, number)});
    }
    return lines;
}

std::string large_lexicon_folder(std::string_view dossier_corpus, std::string_view texte_horodatage) {
    return std::string(dossier_corpus) + "/LEXIQUES/TG_LEXIQUE_" + std::string(texte_horodatage);
}

std::vector<LargeLexiconFile> large_lexicon_files(const FileSystem& files, const std::vector<std::string>& index_paths,
                                                  NiveauReleve niveau, const PostClitics& postclitiques,
                                                  std::string_view folder, ReleveProgress& progress,
                                                  ReleveResult* set_aside) {
    ItemPool pool;
    std::string controle;
    std::vector<std::vector<EntryLine>> entries(index_paths.size());

    // Phase 1: each entry's lexicon, in bucket order.
    LexiqueSeaux lexicon;
    std::string key;
    for (std::size_t i = 0; i < index_paths.size(); ++i) {
        progress.entry(i + 1, index_paths.size());
        lexicon.clear();
        const std::string contents = files.read_file(index_paths[i]);
        for_each_index_line(contents, index_paths[i], [&](const IndexLine& line) {
            lexicon_key(ANALYSER_BALISE_FORME_LEMME(line.tag), niveau, &postclitiques, AmbiguousLemmas::apart, key);
            // Read before the key decides anything: a line whose tag gives no item still has a count,
            // copied into the control file, and a count that is no number is a damaged file.
            const std::int32_t count = index_count(line, index_paths[i]);
            if (i == 0) {
                append_whole(controle, static_cast<std::int32_t>(niveau));
                controle.push_back('\t');
                controle += key;
                controle.push_back('\t');
                controle.append(line.count);
                controle += "\r\n";
            }
            if (key.empty()) return;
            count_item(lexicon, key, count, index_paths[i], line.number);
        });
        std::vector<EntryLine>& entry = entries[i];
        for (const BucketKey bucket : lettered_and_class_0_buckets()) {
            const auto items = lexicon.keys(bucket);
            const auto frequencies = lexicon.values(bucket);
            for (std::size_t n = 0; n < items.size(); ++n) entry.push_back({pool.id(items[n]), frequencies[n]});
        }
    }
    lexicon.clear();

    // Phase 2: merge passes until no line is left.
    std::vector<std::string> totals;
    SortedLexicon sorted;
    std::vector<EntryLine> kept;
    for (;;) {
        LexiqueSeaux batch;
        bool open = true;
        std::size_t nb_lignes = 0;
        for (std::vector<EntryLine>& entry : entries) {
            if (entry.empty()) continue;
            kept.clear();
            for (const EntryLine& line : entry) {
                ++nb_lignes;
                const BucketKey& bucket = pool.key(line.item);
                const std::string& item = pool.item(line.item);
                if (const std::size_t at = batch.find(bucket, item); at != LexiqueSeaux::npos) {
                    std::int32_t& frequency = batch.value(bucket, at);
                    if (__builtin_add_overflow(frequency, line.frequency, &frequency))
                        throw Failure("effectif trop grand pour \"" + item + "\"");
                } else if (open) {
                    batch.append(bucket, item, line.frequency);
                } else {
                    kept.push_back(line);
                }
                if (batch.count(bucket) >= batch_bucket_limit) open = false;
            }
            entry.swap(kept);
        }
        if (nb_lignes == 0) break;
        // Items holding "|" (the ambiguous lemmas of level 2) go to no "TOTAL_" file, at any level.
        write_sorted_lexicon(batch, corpus_lexicon_top, true, sorted);
        totals.push_back(std::move(sorted.texte));
        // An item is settled in one batch only, so the passes' counts add up.
        if (set_aside) {
            set_aside->lemmes_ambigus += sorted.nb_held_back;
            set_aside->occurrences_ambigues += sorted.occurrences_held_back;
        }
    }

    // Phase 3: frequency ranges of about 100,000 items.
    std::vector<std::vector<TotalLine>> total_contents;
    std::vector<std::int64_t> per_frequency(highest_counted + 1, 0);
    std::int64_t nb_occurrences = 0, nb_vocables = 0;
    for (std::size_t n = 0; n < totals.size(); ++n) {
        total_contents.push_back(total_lines(totals[n], total_name(folder, n)));
        for (const TotalLine& line : total_contents.back()) {
            ++nb_vocables;
            nb_occurrences += line.frequency;
            ++per_frequency[static_cast<std::size_t>(std::clamp<std::int64_t>(line.frequency, 0, highest_counted))];
        }
    }
    std::string synthese;
    std::vector<std::int64_t> limits;  // limit(1) .. limit(S)
    std::int64_t running = 0;
    for (std::int32_t f = highest_counted; f >= 1; --f) {
        running += per_frequency[static_cast<std::size_t>(f)];
        if (running > range_size) {
            limits.push_back(f);
            append_whole(synthese, static_cast<long long>(limits.size()));
            synthese.push_back('\t');
            append_whole(synthese, f);
            synthese += "\r\n";
            running = 0;
        }
    }

    std::vector<LargeLexiconFile> out;
    out.push_back({"CONTROLE.txt", std::move(controle)});
    out.push_back({"SYNTHESE.txt", std::move(synthese)});

    // Phase 4: the result, one file per range.
    if (totals.size() <= 1) {
        out.push_back({"DEFI_1.txt", totals.empty() ? std::string() : std::move(totals.front())});
    } else {
        std::vector<std::string> ranges(limits.size() + 1);
        for (const auto& total : total_contents)
            for (const TotalLine& line : total) {
                std::size_t s = 0;
                while (s < limits.size() && line.frequency <= limits[s]) ++s;
                ranges[s].append(line.text);
                ranges[s] += "\r\n";
            }
        for (std::size_t s = 0; s < ranges.size(); ++s)
            out.push_back({"DEFI_" + format_whole(static_cast<long long>(s + 1)) + ".txt", std::move(ranges[s])});
    }

    std::string memo = "N = ";
    append_whole(memo, nb_occurrences);
    memo += "\r\nV = ";
    append_whole(memo, nb_vocables);
    memo += "\r\n";
    out.push_back({"MEMO.txt", std::move(memo)});
    return out;
}

ReleveResult RELEVE_GRAND_LEXIQUE(const FileSystem& files, const LargeLexiconInput& input, ReleveProgress& progress) {
    require_list_names(input.tab_liste, input.dossier_corpus);
    ReleveResult result;
    const std::string dossier_travail = per_text::in_corpus(input.dossier_corpus, per_text::lexicon) + "/";
    // A relevé that writes nothing leaves no folder behind: no empty run folder passes for a result.
    if (!files.folder_exists(dossier_travail)) {
        result.outcome = ReleveOutcome::not_indexed;
        return result;
    }
    std::vector<std::string> paths;
    paths.reserve(input.tab_liste.size());
    for (const std::string& entry : input.tab_liste) paths.push_back(dossier_travail + entry + ".txt");
    if (input.niveau == NiveauReleve::lemmas) {
        result.sans_lemmes = lemma_gaps(files, input.tab_liste, paths);
        if (!result.sans_lemmes.empty()) {
            result.outcome = ReleveOutcome::no_lemmas;
            return result;
        }
    }
    // A run of the same minute as an earlier one takes a folder of its own.
    ResultFolder folder(files, unused_folder(files, large_lexicon_folder(input.dossier_corpus, input.texte_horodatage)));
    progress.show();
    for (const LargeLexiconFile& file :
         large_lexicon_files(files, paths, input.niveau, input.postclitiques, folder.path(), progress, &result))
        folder.write(file.name, file.contents);
    folder.commit();
    result.dossier = folder.path();
    return result;
}

}  // namespace vd
