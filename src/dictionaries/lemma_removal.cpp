/*
 * Takes the lines of a dictionary one by one and rewrites them without, or with shortened,
 * analyses whose lemma key stands in a list. Both entry points first load the list into a hash
 * container, then a callback splits each line, derives keys from the form and its analyses, and
 * lets rebuilt_line join what remains. Surviving lines are appended to the bucket text chosen by
 * their key. The check for refused lines runs last, over the finished buckets, so it also sees the
 * lines rewritten here.
 */
#include "dictionaries/lemma_removal.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dictionaries/upkeep_texts.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

// The dictionary line of `forme` with the analyses that `keep(i)` lets through, empty ones left out, in
// `out`; false when none is left.
template <typename Analyses, typename Keep>
bool rebuilt_line(std::string_view forme, const Analyses& analyses, Keep keep, std::string& out) {
    out.assign(forme);
    out += ',';
    bool any = false;
    for (std::size_t a = 0; a < analyses.size(); ++a) {
        // Dropping empty analyses is also how correct_participles gets rid of a removed one, which
        // it has cleared to an empty string.
        if (!keep(a) || std::string_view(analyses[a]).empty()) continue;
        if (any) out += '/';
        out += analyses[a];
        any = true;
    }
    return any;
}

}  // namespace

LemmaRemovalResult remove_lemmas(const BucketTexts& dico, std::string_view list, std::string_view dico_folder) {
    std::vector<std::string_view> lines;
    split_lines(list, lines);
    // The set holds views into `list`, so no key is copied.
    const std::unordered_set<std::string_view> keys(lines.begin(), lines.end());

    LemmaRemovalResult result;
    result.buckets.resize(nb_bucket_files);
    StringSplit analyses;
    std::string cle;
    std::vector<bool> removed;
    std::string rebuilt;
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        std::string& kept = result.buckets[bucket_file_index(l.key)];
        DECOUPER_CHAINE(l.analyses, "/", analyses);
        // The vector is shared by all lines, so its flags are reset to the size of this one.
        removed.assign(analyses.size(), false);
        std::size_t nb_removed = 0;
        for (std::size_t a = 0; a < analyses.size(); ++a) {
            // An empty analysis has no code to decode, so it is passed over before the key is
            // computed.
            if (analyses[a].empty()) continue;
            checked_lemma_key(l.forme, analyses[a], cle, bucket_path(dico_folder, l.key), l.number);
            if (keys.contains(cle)) {
                removed[a] = true;
                ++nb_removed;
            }
        }
        // An untouched line is copied as read, empty analyses included; only a line that loses
        // something goes through rebuilt_line.
        if (nb_removed == 0) {
            append_line(kept, l.text);
            return;
        }
        // When the analyses left over are all empty, rebuilt_line returns false and the line
        // counts as removed whole.
        if (!rebuilt_line(l.forme, analyses, [&](std::size_t a) { return !removed[a]; }, rebuilt)) {
            ++result.suppressions;
            append_line(result.suppressions_faites, l.forme);
        } else {
            ++result.simplifications;
            append_line(result.simplifications_faites, l.forme);
            append_line(kept, rebuilt);
        }
    });
    take_out_refused_dictionary_lines(result.buckets, result.lignes_refusees);
    return result;
}

namespace {

// Applies the participle rule that fits the end of `a` once; returns false when none fits (`a` stays).
bool apply_participle_rule(std::string& a, bool& gone) {
    // The "+y" endings must be tested before the bare ones, since "+ymp" also ends in "mp" and
    // would otherwise clear the whole analysis. "1r.V:3a+ymp" becomes "1r.V:3a", "1r.V:3a+yms"
    // becomes "1r.V:3a+y", and "1r.V:yms" becomes "1r.V:ym".
    const std::string_view v(a);
    if (v.ends_with("+ymp") || v.ends_with("+yfs") || v.ends_with("+yfp")) {
        a.resize(a.size() - 4);
    } else if (v.ends_with("+yms") || v.ends_with("+ymx")) {
        a.resize(a.size() - 2);
    } else if (v.ends_with("mp") || v.ends_with("fs") || v.ends_with("fp")) {
        a.clear();
        gone = true;
    } else if (v.ends_with("ms") || v.ends_with("mx")) {
        a.resize(a.size() - 1);
    } else {
        return false;
    }
    return true;
}

}  // namespace

ParticipleResult correct_participles(const BucketTexts& dico, std::string_view list, std::string_view dico_folder) {
    std::vector<std::string_view> lines;
    split_lines(list, lines);
    std::unordered_map<std::string_view, int> listed;  // key and how often the list gives it
    for (std::string_view line : lines)
        if (!line.empty()) ++listed[line];

    ParticipleResult result;
    result.buckets.resize(nb_bucket_files);
    StringSplit pieces;
    std::vector<std::string> analyses;
    std::string lemme, cle, rebuilt;
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        const std::string_view forme = l.forme;
        analyses.clear();
        if (l.analyses.find('/') != std::string_view::npos) {
            DECOUPER_BARRES(l.analyses, pieces);
            // The pieces are copied into strings because the rules edit them in place, while
            // `l.text` must stay as read for the report.
            for (std::string_view p : pieces) analyses.emplace_back(p);
        } else {
            analyses.emplace_back(l.analyses);
        }
        for (std::string& a : analyses) {
            // The lemma: the code before the first "." decoded as a cut count and a suffix, or the
            // form itself when the analysis begins with "." or holds none.
            const std::size_t dot = a.find('.');
            lemme.assign(forme);
            if (dot != std::string::npos && dot > 0) {
                const InitialNumber n = NOMBRE_INITIAL(std::string_view(a).substr(0, dot));
                // Checked before the subtraction below, which is unsigned and would wrap to a huge
                // length.
                if (static_cast<std::size_t>(n.nb_car_coupes) > forme.size())
                    throw_dictionary_fault(DictionaryFault::cut_beyond_form, bucket_path(dico_folder, l.key), l.number);
                lemme.resize(forme.size() - static_cast<std::size_t>(n.nb_car_coupes));
                lemme += n.code_lemme;
            }
            // With the form "finie", the analysis "1r.V:yfs" gives the lemma "finir" (one
            // character cut, "r" added) and the key "finir_V". Without ":" the whole rest is the
            // category.
            const std::string_view r = dot == std::string::npos ? std::string_view(a) : std::string_view(a).substr(dot + 1);
            cle = lemme;
            cle += '_';
            cle += r.substr(0, r.find(':'));
            const auto it = listed.find(cle);
            if (it == listed.end()) continue;
            bool gone = false;
            // A key listed twice turns "1r.V:yms+yfs" into "1r.V:yms", then "1r.V:ym", and counts
            // two simplifications. A removal counts as one too and ends the loop.
            for (int pass = 0; pass < it->second && !gone; ++pass) {
                if (!apply_participle_rule(a, gone)) break;
                ++result.simplifications;
            }
            if (gone) append_line(result.suppressions_1, l.text);
        }
        // Each line is rebuilt, even when no key matched, so empty analyses vanish here and a line
        // that had nothing else counts as a suppression.
        if (!rebuilt_line(forme, analyses, [](std::size_t) { return true; }, rebuilt)) {
            ++result.suppressions;
        } else {
            append_line(result.buckets[bucket_file_index(l.key)], rebuilt);
        }
    });
    take_out_refused_dictionary_lines(result.buckets, result.lignes_refusees);
    return result;
}

}  // namespace vd
