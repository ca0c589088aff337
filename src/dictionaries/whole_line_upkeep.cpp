/*
 * Adds, merges or removes whole dictionary lines in memory, taking the bucket texts in and giving
 * new ones back with their logs. The three operations share a pattern: split the texts into lines,
 * find the bucket of a line from its form, decide by form or by whole line, then rebuild the texts
 * in file_buckets order. Each ends with take_out_refused_dictionary_lines, which catches carried
 * lines that the checks on incoming lines never see. Many containers hold views, so the input
 * texts must stay unchanged until the result is built.
 */
#include "dictionaries/whole_line_upkeep.h"

#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dictionaries/upkeep_texts.h"
#include "dictionaries/simple_form_dictionary.h"
#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"

namespace vd {

namespace {

// The one length class where integrate_ready_lines searches by prefix; in the lower ones it looks
// for the exact form.
constexpr std::int32_t last_length_class = nb_length_classes - 1;

// Loads every line of the bucket texts, empty ones included, into `table`.
void load_all_lines(const BucketTexts& dico, SimpleFormDictionary& table) {
    std::vector<std::string_view> lines;
    for (const BucketKey key : file_buckets()) {
        split_lines(dico.at(bucket_file_index(key)), lines);
        for (std::string_view line : lines) table.append(key, line);
    }
}

// The position of a text in the result is its only link to its bucket, so this order must agree
// with bucket_file_index, by which the texts are read.
BucketTexts texts_of(const SimpleFormDictionary& table) {
    BucketTexts texts;
    texts.reserve(nb_bucket_files);
    for (const BucketKey key : file_buckets()) texts.push_back(table.bucket_text(key));
    return texts;
}

}  // namespace

ReadyLinesResult integrate_ready_lines(const BucketTexts& dico, std::string_view input) {
    std::vector<std::string_view> lines;
    split_lines(input, lines);

    SimpleFormDictionary table;
    load_all_lines(dico, table);
    // Forms of 15 characters and more share a bucket, where a line is refused too when a longer form
    // begins with its form: a sorted set of the bucket's lines finds such a line by a range search.
    std::vector<std::set<std::string, std::less<>>> longest(nb_letter_classes);
    for (const BucketKey key : file_buckets_of(last_length_class))
        for (const std::string& line : table.lines(key)) longest[key.classe_lettre].insert(line);

    ReadyLinesResult result;
    // A line passes three gates in order: the loader must read it, its form must have a bucket
    // file, and the form must be new there. It is counted before any of them, so the counter
    // includes refused lines.
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        ++result.compteur_lignes;
        if (!accept_dictionary_line(line, result.lignes_refusees)) continue;
        const std::string_view forme = form_before_comma(line);
        const BucketKey key = CLE_ALPHA_LONGUEUR(forme);
        bool refused = !has_bucket_file(key);
        if (!refused && key.classe_longueur < last_length_class) {
            refused = table.find_form(key, forme) != SimpleFormDictionary::npos;
        } else if (!refused) {
            const auto& sorted = longest[key.classe_lettre];
            // A line that begins with the form cannot sort before it, and such lines stand
            // together from that point, so looking at the first one is enough. A new
            // "anticonstitutionnel" is thus refused when "anticonstitutionnellement,..." is
            // present.
            const auto it = sorted.lower_bound(forme);
            refused = it != sorted.end() && std::string_view(*it).starts_with(forme);
        }
        if (refused) {
            // Logged without TAB and message, which sets a refusal for the form apart from one by
            // the loader.
            append_line(result.lignes_refusees, line);
            continue;
        }
        ++result.ajouts;
        table.append(key, line);
        // The set must follow the table, or a later input line with the same long form would be
        // added too.
        if (key.classe_longueur == last_length_class) longest[key.classe_lettre].emplace(line);
    }
    result.buckets = texts_of(table);
    take_out_refused_dictionary_lines(result.buckets, result.lignes_refusees);
    return result;
}

namespace {

// The lines of the dictionary by bucket, as views into the bucket texts and into the second
// dictionary's texts (both outlive the merge), with the lines of each form chained from the first.
struct FormChains {
    struct Bucket {
        std::vector<std::string_view> lines;
        std::vector<std::uint32_t> next;  // next line of the same form, or none
        std::unordered_map<std::string_view, std::pair<std::uint32_t, std::uint32_t>> first_last;
        std::unordered_set<std::string_view> added;  // the lines taken from the second dictionary
    };
    static constexpr std::uint32_t none = UINT32_MAX;
    std::vector<Bucket> buckets = std::vector<Bucket>(nb_bucket_files);

    // Links the line at the tail of its form's chain without walking it. For a form at entries 3,
    // 7 and 9, the pair goes from (3, 3) to (3, 7) to (3, 9), while next[3] becomes 7 and next[7]
    // becomes 9. A line that does not parse keeps its place in `lines` but joins no chain.
    void append(Bucket& b, std::string_view line) {
        const auto entry = static_cast<std::uint32_t>(b.lines.size());
        b.lines.push_back(line);
        b.next.push_back(none);
        const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
        if (!parsed) return;
        const auto [it, fresh] = b.first_last.try_emplace(parsed->forme, entry, entry);
        if (fresh) return;
        b.next[it->second.second] = entry;
        it->second.second = entry;
    }
};

}  // namespace

SecondDictionaryResult merge_second_dictionary(const BucketTexts& dico, const BucketTexts& second) {
    std::vector<std::string_view> lines;
    FormChains table;
    for (const BucketKey key : file_buckets()) {
        FormChains::Bucket& b = table.buckets[bucket_file_index(key)];
        split_lines(dico.at(bucket_file_index(key)), lines);
        b.lines.reserve(lines.size());
        b.next.reserve(lines.size());
        b.first_last.reserve(lines.size());
        for (std::string_view line : lines) table.append(b, line);
    }

    SecondDictionaryResult result;
    for_each_bucket_line(second, [&](const BucketKey&, long, std::string_view line) {
        if (!accept_dictionary_line(line, result.lignes_refusees)) return;
        const std::string_view forme = form_before_comma(line);
        // The bucket is worked out from the form, not taken from the bucket of `second` where the
        // line was found.
        const BucketKey key = CLE_ALPHA_LONGUEUR(forme);
        if (!has_bucket_file(key)) {
            append_line(result.complement_pbs, line);
            return;
        }
        FormChains::Bucket& b = table.buckets[bucket_file_index(key)];
        const auto it = b.first_last.find(forme);
        if (it == b.first_last.end()) {
            // An added line does not make its form present: every line of the second dictionary
            // for a form new to the first is added, a line repeated there once.
            if (!b.added.insert(line).second) return;
            ++result.ajouts;
            // `next` gets no entry here, so `lines` grows longer than it. That holds because no
            // chain leads to an added line, and `append` is not called once the merge has begun.
            b.lines.push_back(line);
            return;
        }
        // With "a,1.N" and "a,2.N" in the first dictionary, an incoming "a,1.N" is logged once and
        // "a,3.N" twice; if "a,1.N" stood there alone, the same incoming line would leave no
        // trace.
        for (std::uint32_t at = it->second.first; at != FormChains::none; at = b.next[at])
            if (b.lines[at] != line) append_line(result.complement_pbs, line);
    });
    result.buckets.reserve(nb_bucket_files);
    for (const FormChains::Bucket& b : table.buckets) {
        std::size_t total = 0;
        // Two more bytes for each CR LF, so the text is built without growing.
        for (std::string_view line : b.lines) total += line.size() + 2;
        std::string text;
        text.reserve(total);
        for (std::string_view line : b.lines) {
            text += line;
            text += "\r\n";
        }
        result.buckets.push_back(std::move(text));
    }
    take_out_refused_dictionary_lines(result.buckets, result.lignes_refusees);
    return result;
}

LineRemovalResult remove_listed_lines(const BucketTexts& dico, std::string_view list) {
    std::vector<std::string_view> lines;
    split_lines(list, lines);
    // The sets hold views into `list`, not into `lines`, which is refilled below for each bucket.
    std::vector<std::unordered_set<std::string_view>> removals(nb_length_classes * nb_letter_classes);
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        const BucketKey key = CLE_ALPHA_LONGUEUR(form_before_comma(line));
        removals[bucket_slot(key)].insert(line);
    }

    LineRemovalResult result;
    result.buckets.reserve(nb_bucket_files);
    for (const BucketKey key : file_buckets()) {
        const auto& listed = removals[bucket_slot(key)];
        split_lines(dico.at(bucket_file_index(key)), lines);
        std::string kept;
        for (std::string_view line : lines) {
            if (line.empty()) continue;
            // The whole line must match: another line of the same form stays. Every copy of a
            // listed line is removed, logged and counted, while a listed line that is not found
            // leaves no log entry.
            if (listed.contains(line)) {
                append_line(result.suppressions, line);
                ++result.suppressions_faites;
            } else {
                append_line(kept, line);
            }
        }
        result.buckets.push_back(std::move(kept));
    }
    // Runs after the removal, so a listed line that the loader would also refuse is logged as
    // removed, not as refused.
    take_out_refused_dictionary_lines(result.buckets, result.lignes_refusees);
    return result;
}

}  // namespace vd
