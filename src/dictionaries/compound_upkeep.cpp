/*
 * Works over the compound dictionary in four separate passes: one adds new sequences to a copy of
 * the tables, two take lines out of bucket texts, and one lists words that the simple-form
 * dictionary lacks. They share no state, but all find a bucket from a word count and an initial's
 * letter class. The two removals rebuild their texts in the order of compound_buckets(), which
 * must therefore agree with compound_bucket_index, the way such texts are read.
 */
#include "dictionaries/compound_upkeep.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "dictionaries/upkeep_texts.h"
#include "dictionaries/simple_form_dictionary.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"

namespace vd {

CompoundTables corpus_compound_tables(const CompoundTables& composes, std::string_view sequences,
                                      std::string_view name, std::string& refused) {
    CompoundTables tables = composes;
    std::vector<std::string_view> lines;
    split_lines(sequences, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        // The number passed is i + 1, counted with the empty lines, so a failure points at the
        // line as it stands in the file.
        const NewSequenceLine read = read_new_sequence_line(line, name, static_cast<long>(i + 1));
        const std::string_view sequence_line = read.ligne;
        const std::int32_t n = read.n;
        const std::int32_t c = read.c;
        const CompoundHalf half = read.half;
        // Tested before accept_compound_line, so a line with no bucket or no half is dropped
        // without an entry in `refused`.
        if (n < min_compound_words || c == 0 || half == CompoundHalf::none) continue;
        if (!accept_compound_line(sequence_line, refused)) continue;
        // Both halves are searched, and in the copy being filled, not in `composes`. A line given
        // twice with codes naming different halves therefore goes in once, in the half of its
        // first occurrence.
        if (tables.holds(CompoundHalf::amb, n, c, sequence_line) || tables.holds(CompoundHalf::namb, n, c, sequence_line))
            continue;
        tables.insert_sorted(half, n, c, sequence_line);
    }
    return tables;
}

std::string compound_bucket_text(const CompoundTables& tables, CompoundHalf half, std::int32_t n, std::int32_t c) {
    std::string text;
    for (const std::string& entry : tables.entries(half, n, c)) {
        text += entry;
        text += "\r\n";
    }
    return text;
}

CompoundDeletionResult delete_compound_lines(const CompoundHalfTexts& half_texts, CompoundHalf half,
                                             std::string_view list, CompoundTables& composes) {
    // The non-empty lines of each bucket; a deleted one is marked and left out on writing.
    std::vector<std::vector<std::string>> buckets(nb_compound_bucket_files);
    // Marks run parallel to `buckets`; erasing entries instead would shift the positions that
    // `where` holds.
    std::vector<std::vector<bool>> deleted(nb_compound_bucket_files);
    std::vector<std::unordered_map<std::string_view, std::deque<std::size_t>>> where(nb_compound_bucket_files);
    std::vector<std::string_view> lines;
    for (const auto [n, c] : compound_buckets()) {
        const std::size_t b = compound_bucket_index(n, c);
        split_lines(half_texts.at(b), lines);
        for (std::string_view line : lines)
            if (!line.empty()) buckets[b].emplace_back(line);
        deleted[b].assign(buckets[b].size(), false);
        // The keys of `where` are views into the strings of buckets[b], so that vector must be
        // complete before this loop: growing it later could move the strings and leave the keys
        // dangling.
        for (std::size_t e = 0; e < buckets[b].size(); ++e) where[b][buckets[b][e]].push_back(e);
    }

    CompoundDeletionResult result;
    split_lines(list, lines);
    for (std::string_view line : lines) {
        // Counted before any test, so demandees minus suppressions is the number of list lines
        // that deleted nothing.
        ++result.demandees;
        if (line.find(',') == std::string_view::npos) continue;
        const std::int32_t n = compound_word_count(line);
        const std::int32_t c = CLE_ALPHA_LONGUEUR(line).classe_lettre;
        // Keeps compound_bucket_index to word counts and letter classes that have a bucket.
        if (n < min_compound_words || n > max_compound_words || c == 0) continue;
        const std::size_t b = compound_bucket_index(n, c);
        const auto it = where[b].find(line);
        if (it == where[b].end() || it->second.empty()) continue;
        // Each request uses up one copy. If a line stands at positions 0 and 3, a list naming it
        // three times marks 0, then 3, then finds the queue empty and is not counted.
        deleted[b][it->second.front()] = true;
        it->second.pop_front();
        ++result.suppressions;
    }

    // The old half goes only now, and the loop below appends the kept lines in file order, so the
    // tables and the returned texts hold the same lines.
    composes.clear_half(half);
    result.buckets.reserve(nb_compound_bucket_files);
    for (const auto [n, c] : compound_buckets()) {
        const std::size_t b = compound_bucket_index(n, c);
        std::string text;
        for (std::size_t e = 0; e < buckets[b].size(); ++e) {
            // Skipped before the acceptance test, so a deleted line is never reported as refused
            // as well.
            if (deleted[b][e]) continue;
            const std::string& entry = buckets[b][e];
            if (!accept_compound_line(entry, result.lignes_refusees)) continue;
            text += entry;
            text += "\r\n";
            composes.append(half, n, c, entry);
        }
        result.buckets.push_back(std::move(text));
    }
    return result;
}

AmbiguousRemovalResult remove_ambiguous_lines(const CompoundHalfTexts& amb, std::string_view ambigus) {
    std::vector<std::string_view> lines;
    split_lines(ambigus, lines);
    std::unordered_map<std::int32_t, std::unordered_set<std::string_view>> groups;
    StringSplit pieces;
    for (std::string_view line : lines) {
        DECOUPER_CHAINE(line, " ", pieces);
        // The sets hold views into `ambigus` itself, so reusing `lines` for the amb buckets below
        // does no harm. The analysis is cut too: "A B,C D" gives three pieces and is looked for
        // only in buckets where n is 3.
        groups[static_cast<std::int32_t>(pieces.size())].insert(line);
    }

    AmbiguousRemovalResult result;
    result.buckets.reserve(nb_compound_bucket_files);
    for (const auto [n, c] : compound_buckets()) {
        const auto group = groups.find(n);
        split_lines(amb.at(compound_bucket_index(n, c)), lines);
        std::string text;
        bool first = true;
        for (std::string_view line : lines) {
            if (line.empty()) continue;
            // Every copy of a listed line is left out, unlike in delete_compound_lines, where one
            // request removes one copy.
            if (group != groups.end() && group->second.contains(line)) {
                result.controle += line;
                result.controle += "\r\n";
                continue;
            }
            // The break goes before each kept line except the first, so a bucket emptied by the
            // removal gives an empty text.
            if (!first) text += "\r\n";
            text += line;
            first = false;
        }
        result.buckets.push_back(std::move(text));
    }
    // Runs after the removal, so a listed line goes to `controle` even if it would also have been
    // refused.
    take_out_refused_compound_lines(result.buckets, result.lignes_refusees);
    return result;
}

std::string compound_components(const BucketTexts& dico, std::string_view dico_folder, const CompoundHalfTexts& amb,
                                const CompoundHalfTexts& namb) {
    const std::size_t nb_keys = static_cast<std::size_t>(nb_length_classes * nb_letter_classes);
    std::vector<std::unordered_set<std::string>> forms(nb_keys);
    std::vector<std::string_view> lines;
    std::string mot;
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        mot.assign(l.forme);
        MINUSCULISER(mot);
        // A form is filed under the bucket whose text holds it, while a word below is looked up
        // under the key computed from it; a form lying in another bucket would not be found.
        forms[bucket_slot(l.key)].insert(mot);
    });

    std::vector<std::vector<std::string>> collected(nb_keys);
    std::vector<std::unordered_set<std::string>> seen(nb_keys);
    StringSplit words;
    for (const CompoundHalfTexts* half : {&amb, &namb})
        for (const auto [n, c] : compound_buckets()) {
            split_lines(half->at(compound_bucket_index(n, c)), lines);
            for (std::string_view line : lines) {
                if (line.empty()) continue;
                DECOUPER_CHAINE(compound_sequence(line), " ", words);
                for (std::string_view w : words) {
                    mot.assign(w);
                    MINUSCULISER(mot);
                    const std::size_t s = bucket_slot(CLE_ALPHA_LONGUEUR(mot));
                    // Known forms are tested first and never enter `seen`; for the rest, a failed
                    // insert means the word is already collected. `collected` exists beside `seen`
                    // because an unordered set would lose the order of first occurrence.
                    if (forms[s].contains(mot) || !seen[s].insert(mot).second) continue;
                    collected[s].push_back(mot);
                }
            }
        }

    std::string text;
    // Only keys in file_buckets() are written, so a word collected under another key does not
    // reach the text.
    for (const auto [l, c] : file_buckets())
        for (const std::string& w : collected[bucket_slot({l, c})]) {
            text += w;
            text += "\r\n";
        }
    return text;
}

}  // namespace vd
