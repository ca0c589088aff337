/*
 * Turns the resource folder into the lists that decide which word sequences are left out.
 * build_sequence_exclusions drives the rest: stop words are loaded first, because the filter on
 * inner runs asks for them, then each dictionary compound is stored and cut by inner_runs.
 * Compounds and kept runs go into the bucket of their key word, and is_excluded computes that key
 * again to look one up, so storing and searching must keep using the same key_word.
 */
#include "statistics/collections/sequence_lists.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/formats/compound_files.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/string_split.h"

namespace vd {

std::string_view key_word(std::string_view sequence) {
    std::string_view best;
    bool first = true;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = sequence.find(' ', start);
        const std::string_view word = sequence.substr(start, blank == std::string_view::npos ? blank : blank - start);
        // The `first` flag makes `best` a view into the sequence even when its first word is
        // empty. In "le chat noir" the key is "chat": "noir" is as long but not longer.
        if (first || word.size() > best.size()) best = word;
        first = false;
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return best;
}

// The set holds its own copies, so `text` may be a temporary, and repeated lines collapse into one
// entry.
WordSet word_set_of_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    WordSet set;
    for (std::string_view line : lines) set.emplace(line);
    return set;
}

// One buffer is reloaded for each file, so `each` must copy whatever it keeps of the compound
// beyond its call.
void for_each_dictionary_compound(const FileSystem& files, std::string_view resource,
                                  const std::function<void(std::string_view compound)>& each) {
    std::string text;
    std::vector<std::string_view> lines;
    const std::string compounds = resource_file(resource, resource_paths::compounds);
    for (const CompoundHalf half : {CompoundHalf::amb, CompoundHalf::namb})
        for (const auto [n, c] : BucketWalk{max_compound_words, min_compound_words, 0}) {
            const std::string path = compound_bucket_path(compound_half_folder(compounds, half), n, c);
            if (!files.file_exists(path)) continue;
            files.read_file_into(path, text);
            split_lines(text, lines);
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (!lines[i].empty()) each(checked_compound_line(lines[i], path, static_cast<long>(i + 1)).mots);
        }
}

void inner_runs(const std::vector<std::string_view>& words, std::vector<std::string>& out) {
    out.clear();
    const std::size_t n = words.size();
    // Runs have at least two words and leave out at least one, so a compound of two words has
    // none.
    if (n <= 2) return;
    auto run = [&](std::size_t first, std::size_t last) {  // 0-based, both included
        std::string text(words[first]);
        for (std::size_t i = first + 1; i <= last; ++i) {
            text += ' ';
            text += words[i];
        }
        out.push_back(std::move(text));
    };
    // For the words A B C D this loop gives "B C D" and "C D"; the next one gives "A B", then "A B
    // C" and "B C". The whole compound and single words are never produced.
    for (std::size_t first = 1; first + 1 < n; ++first) run(first, n - 1);
    for (std::size_t last = 1; last + 1 < n; ++last)
        for (std::size_t first = 0; first < last; ++first) run(first, last);
}

std::string sequence_trace_path(const Settings& settings) {
    return settings.value_or("fichier_trace_sequences", "c:/CONTROLE.txt");
}

SequenceExclusions build_sequence_exclusions(const FileSystem& files, std::string_view resource) {
    SequenceExclusions lists;
    lists.mots_outils = word_set_of_lines(files.read_file(resource_file(resource, resource_paths::utilities, "OUTILS.txt")));
    for (const char* name : {"dates.txt", "nombres.txt"})
        for (const std::string& line : files.read_lines(resource_file(resource, resource_paths::utilities, name)))
            ++lists.dates_nombres[line];

    WordSet produced;  // the runs of sous_sequences
    StringSplit words;
    std::vector<std::string> runs;
    for_each_dictionary_compound(files, resource, [&](std::string_view compound) {
        lists.composes_exclus.append(sequence_key(compound), compound);
        DECOUPER_CHAINE(compound, " ", words);
        inner_runs(words.pieces(), runs);
        for (std::string& r : runs) {
            // A run is kept when at least two of its words are not stop words.
            std::size_t plain = 0;
            std::size_t from = 0;
            while (true) {
                const std::size_t blank = r.find(' ', from);
                const std::string_view w = std::string_view(r).substr(from, blank == std::string::npos ? blank : blank - from);
                if (!lists.is_stop_word(w)) ++plain;
                if (blank == std::string::npos) break;
                from = blank + 1;
            }
            // With "de" as a stop word, "chemin de fer" yields "de fer" and "chemin de", each with
            // one plain word, and both are dropped; "de gare centrale" has two and stays.
            if (plain < 2) continue;
            // The set copies the run before it is moved into the list. It rejects runs that
            // another compound already gave, while the vector keeps the order that the set would
            // lose.
            if (produced.insert(r).second) lists.sous_sequences.push_back(std::move(r));
        }
    });

    // This pass waits until all compounds are stored, so a run that is itself a compound is found
    // by find_or_append instead of being entered twice. The list no longer grows here, which keeps
    // `run` and the view `key` valid.
    for (std::size_t i = 0; i < lists.sous_sequences.size(); ++i) {
        const std::string& run = lists.sous_sequences[i];
        const std::string_view key = key_word(run);
        const BucketKey bucket = CLE_INITIALE_LONGUEUR(key);
        lists.composes_exclus.find_or_append(bucket, run);
        append_whole(lists.trace, bucket.classe_longueur);
        lists.trace += '\t';
        append_whole(lists.trace, bucket.classe_lettre);
        lists.trace += '\t';
        lists.trace += key;
        lists.trace += '\t';
        lists.trace += run;
        lists.trace += "\r\n";
    }

    std::string text;
    std::vector<std::string_view> lines;
    const std::string sorven = resource_file(resource, resource_paths::simple_forms);
    for (const BucketKey key : file_buckets()) {
        const std::string path = bucket_path(sorven, key);
        // Unlike the compound files, these are read without an existence test, so an absent one
        // stops the build.
        files.read_file_into(path, text);
        // The ".N" test comes before parsing, so only proper noun lines go through the dictionary
        // check. The form is copied into the set before the next bucket's file replaces `text`.
        split_lines(text, lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].ends_with(".N"))
                lists.noms_propres.emplace(checked_dictionary_line(lines[i], path, static_cast<long>(i + 1)).forme);
    }
    return lists;
}

}  // namespace vd
