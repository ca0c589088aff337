/*
 * Proposes known dictionary forms for the words of a user's list, in two independent ways. One
 * applies spelling rules read from a resource file to each listed form, with or without a fixed
 * change of ending. The other swaps characters within groups of related codes, over several
 * passes. Both generate candidates freely and keep only those found in the loaded table of known
 * forms, so that table must be filled before candidates are tested. Output is built in memory and
 * written at the end under names not yet in use.
 */
#include "tagging/unknowns/spelling_proposals.h"

#include <unordered_set>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/unknowns/correction_resources.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/known_forms.h"
#include "toolkit/result_folder.h"
#include "toolkit/stamped_names.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

struct Ending {
    std::string_view old_ending;
    std::string_view new_ending;
};

// The old verb and noun endings, tested in this order; the first one a form ends with is replaced.
const Ending endings[] = {{"oient", "aient"}, {"oit", "ait"}, {"y", "i"},     {"ens", "ents"},
                          {"ans", "ants"},    {"ois", "ais"}, {"oist", "o\xeet"}};

struct SpellingRule {
    // Owned copies, because the line a rule is cut from lasts for one loop turn only; the ending
    // table can hold views since it is built from literals.
    std::string old_fragment;
    std::string new_fragment;
};

// `w` with the first occurrence of the rule's old fragment replaced, or nothing.
std::optional<std::string> apply_fragment(std::string_view w, const SpellingRule& rule) {
    const std::size_t p = w.find(rule.old_fragment);
    if (p == std::string_view::npos) return std::nullopt;
    std::string out(w.substr(0, p));
    out += rule.new_fragment;
    out += w.substr(p + rule.old_fragment.size());
    return out;
}

}  // namespace

std::string solutions_path(std::string_view list_path) {
    // The last four characters are dropped without checking that they are an extension:
    // "forms.txt" gives "forms_SOLUTIONS.txt". A path shorter than four keeps nothing, which also
    // stops the unsigned subtraction from wrapping.
    const std::size_t keep = list_path.size() >= 4 ? list_path.size() - 4 : 0;
    return std::string(list_path.substr(0, keep)) + "_SOLUTIONS.txt";
}

std::string old_spellings(const FileSystem& files, std::string_view kelmo_res, std::string_view list_path,
                        CharsetTally* read) {
    KnownForms known;
    CHARGER_DICO_FORMES_SIMPLES(files, kelmo_res, known);
    std::vector<SpellingRule> rules;
    {
        const std::string path = resource_file(kelmo_res, resource_paths::utilities, "graphies-17.txt");
        long number = 0;
        for (const std::string& line : read_utility_file(files, kelmo_res, "graphies-17.txt")) {
            // The number is raised before use, so lines count from 1. Text after a second TAB is
            // left out of the new fragment.
            const TabPair pair = checked_tab_pair(line, path, ++number);
            rules.push_back({std::string(pair.cle), std::string(before_tab(pair.valeur))});
        }
    }
    BucketTable<NoValue> list;
    for (const std::string& line : read_user_lines(files, list_path, read)) {
        const std::string_view forme = trim_typed_blanks(before_tab(line));
        if (!forme.empty()) list.append(CLE_ALPHA_LONGUEUR(forme), forme);
    }

    std::string out;
    const auto propose = [&](std::string_view w, const std::optional<std::string>& candidate) {
        // The bucket key is computed from the candidate, not from the list form, because a
        // replacement can change the length or the first letter.
        if (!candidate || known.find(CLE_ALPHA_LONGUEUR(*candidate), *candidate) == KnownForms::npos) return;
        out += w;
        out += '\t';
        out += *candidate;
        out += "\r\n";
    };
    // Rules form the outer loop, so the output is grouped by rule. A form can appear under several
    // rules, and repeated pairs are not merged.
    for (const SpellingRule& rule : rules)
        for (const auto [length, letter] : file_buckets())
            for (const std::string& w : list.keys({length, letter})) {
                propose(w, apply_fragment(w, rule));
                for (const Ending& e : endings) {
                    if (!std::string_view(w).ends_with(e.old_ending)) continue;
                    // The rule must still match after the ending has changed; a new ending alone
                    // is never proposed. With a rule turning "st" into "t", "estoit" becomes
                    // "estait", then "etait", and the line written pairs "estoit" with "etait".
                    std::string v = w.substr(0, w.size() - e.old_ending.size());
                    v += e.new_ending;
                    if (v != w) propose(w, apply_fragment(v, rule));
                    break;
                }
            }
    // An earlier run's proposals stay: this run's go beside them ("_2").
    const std::string path = unused_path(files, solutions_path(list_path));
    // Written even when nothing was proposed, so the returned path names a file in that case too.
    files.write_file(path, out);
    return path;
}

std::vector<DiacriticRow> load_diacritic_groups(const FileSystem& files, std::string_view kelmo_res, bool heavy) {
    const std::string_view name = heavy ? "DIACRITIQUES.txt" : "DIACRITIQUES_LIGHT.txt";
    std::vector<DiacriticRow> rows;
    long number = 0;
    for (const std::string& line : read_utility_file(files, kelmo_res, name)) {
        ++number;
        const auto [code_text, group_text] =
            checked_tab_pair(line, resource_file(kelmo_res, resource_paths::utilities, name), number);
        const auto code = parse_whole(code_text);
        const auto group = parse_whole(group_text);
        // The range check comes before the narrowing cast, where 256 would otherwise turn into 0.
        // One bad row stops the whole load.
        if (!code || !group || *code < 0 || *code > 255)
            throw Failure("ligne mal form\xe9" "e", resource_file(kelmo_res, resource_paths::utilities, name), number);
        rows.push_back({static_cast<unsigned char>(*code), *group});
    }
    return rows;
}

namespace {

// Calls `emit` with every string that one replacement within a group makes of `s`.
template <class Emit>
void each_single_change(const std::string& s, const std::vector<DiacriticRow>& groups, Emit&& emit) {
    std::string v;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Compared as unsigned: where char is signed, code 233 would read as -23 and match no row.
        const auto c = static_cast<unsigned char>(s[i]);
        for (const DiacriticRow& g : groups) {
            if (g.code != c) continue;
            for (const DiacriticRow& h : groups) {
                if (h.group != g.group || h.code == c) continue;
                // The buffer is refilled from the source each time, so exactly one position
                // differs. It is reused, so the receiver must copy what it keeps.
                v = s;
                v[i] = static_cast<char>(h.code);
                emit(v);
            }
        }
    }
}

}  // namespace

std::vector<std::string> accent_variants(std::string_view forme, const std::vector<DiacriticRow>& groups) {
    // Insertion-ordered set: the list keeps the order of making, the hash set answers "already there".
    std::vector<std::string> list;
    std::unordered_set<std::string> seen;
    const auto add = [&](const std::string& v) {
        if (seen.insert(v).second) list.push_back(v);
    };
    // The starting form is not marked as seen, so a later round can add it by undoing a change.
    // With "e" and "é" in one group, "le" gives "lé", then "le" again, and the next round adds
    // nothing.
    each_single_change(std::string(forme), groups, add);
    if (list.empty()) return list;
    // Each round can change one more position, so with the first pass at most six positions differ
    // from the starting form.
    for (int round = 0; round < 5; ++round) {
        const std::size_t before = list.size();
        // The copy is needed because adding a variant may reallocate the list while its element is
        // being read. The bound taken beforehand leaves this round's additions to the next.
        for (std::size_t k = 0; k < before; ++k) each_single_change(std::string(list[k]), groups, add);
        if (list.size() == before) break;
    }
    return list;
}

std::vector<std::string> write_accent_variants(const FileSystem& files, std::string_view kelmo_res, const std::vector<DiacriticRow>& groups,
                       std::string_view dossier_liste, std::string_view forms_path, CharsetTally* read) {
    KnownForms known;
    CHARGER_DICO_FORMES_SIMPLES(files, kelmo_res, known);
    const std::vector<std::string> lines = read_user_lines(files, forms_path, read);
    std::string simples;
    std::string multiples;
    std::string text;
    for (const std::string& line : lines) {
        const std::string_view forme = trim_typed_blanks(before_tab(line));
        if (forme.size() < 4 || forme.size() > 14) continue;
        text.clear();
        int hits = 0;
        for (const std::string& v : accent_variants(forme, groups)) {
            // The starting form can be among the variants, so it counts as a hit when it is itself
            // known.
            if (known.find(CLE_ALPHA_LONGUEUR(v), v) == KnownForms::npos) continue;
            ++hits;
            text += forme;
            text += '\t';
            text += v;
            text += "\r\n";
        }
        // The total is known only after the last variant, hence the per-form buffer: two known
        // variants send both lines to the multiples, and a form with none appears in neither list.
        if (hits == 1) simples += text;
        if (hits > 1) multiples += text;
    }
    // The two lists are one result: they appear together, beside an earlier run's under one suffix.
    const std::string folder(dossier_liste);
    const std::string suffix = unused_stamp(files, "", {{folder + "/VOY_SIMPLES", ".txt"}, {folder + "/VOY_MULTIPLES", ".txt"}});
    std::vector<std::string> names{"VOY_SIMPLES" + suffix + ".txt", "VOY_MULTIPLES" + suffix + ".txt"};
    ResultFolder result(files, folder);
    result.write(names[0], simples);
    result.write(names[1], multiples);
    result.commit();
    return names;
}

}  // namespace vd
