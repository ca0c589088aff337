// The resources of the unknown-form tools, in a scratch resource folder whose other files hold a few
// forms. The first byte chooses the resource the input gives: 0 a FILTRAGE bucket (the second byte
// chooses which), 1 substi_car.txt, 2 MATRICE_CAR.txt (both read with the FILTRAGE buckets for the
// correction suggestions), 3 graphies-17.txt (the old spellings, over a small dictionary), 4
// DIACRITIQUES.txt (the accent variants), 5 the glued-word tables (elided forms, known forms, then
// FILTRAGE lines, cut at NUL bytes). After a NUL byte come the words the tool is tried on, one a line.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/unknowns/correction_suggestions.h"
#include "tagging/unknowns/glued_words.h"
#include "tagging/unknowns/spelling_proposals.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/formats/tab_pair.h"

#include <algorithm>
#include <filesystem>
#include <set>

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Forms of the dictionary and of the FILTRAGE buckets beside the file the input gives.
constexpr std::string_view dictionary_forms[] = {"maison", "chat", "chats", "faire", "aimer", "\xe9t\xe9", "ete", "homme"};

// Holds the fixed background the tools read: a small dictionary, its FILTRAGE buckets and four
// empty tables. The entry keeps one instance for the whole process, so whatever a run replaces has
// to be put back before the next input, or later results would depend on earlier ones.
struct ResourceFolder {
    fuzz::ScratchFolder scratch{"unknowns"};
    const FileSystem files{DriveTable{}};
    // Built from scratch, which must therefore stay declared before it: members are initialised in
    // the order of their declaration.
    std::string kelmo_res = (scratch.path() / "kelmo_res").string();
    std::size_t background_entries = 0;  // FILTRAGE entries of the files the input does not replace

    // Each bucket file is written, with no bytes when no form has its key, and so are the four
    // tables. The entry reads a file's earlier bytes before replacing it, and so finds one
    // whatever the input chooses.
    ResourceFolder() {
        for (std::size_t i = 0; i < nb_bucket_files; ++i) {
            const BucketKey key = bucket_of_file(i);
            std::string dictionary, filtrage;
            for (const std::string_view form : dictionary_forms) {
                // A form goes only into the files of its own key, the key the checks look it up
                // by.
                if (!(CLE_ALPHA_LONGUEUR(form) == key)) continue;
                dictionary += std::string(form) + ",0.SM\r\n";
                // The count is made up from the length: "maison", 6 bytes, gets 42.
                filtrage += std::string(form) + "\t" + std::to_string(form.size() * 7) + "\r\n";
                // Counted over all the buckets; the entry later takes off the lines of the one it
                // replaces.
                ++background_entries;
            }
            write("dico/sorven/" + FICHIER_SEAU(key), dictionary);
            write("dico/FILTRAGE/" + FICHIER_SEAU(key), filtrage);
        }
        for (const std::string_view name :
             {"substi_car.txt", "MATRICE_CAR.txt", "graphies-17.txt", "DIACRITIQUES.txt"})
            write("utilitaires/" + std::string(name), "");
    }

    std::string path(const std::string& relative) const { return kelmo_res + "/" + relative; }
    void write(const std::string& relative, std::string_view bytes) const {
        fs::create_directories(fs::path(path(relative)).parent_path());
        files.write_file(path(relative), bytes);
    }
    std::string read(const std::string& relative) const { return files.read_file(path(relative)); }
};

// Gives copies of the lines of 1 to `longest` bytes, in order, with duplicates kept; empty and
// longer lines are left out.
std::vector<std::string> words_of(std::string_view text, std::size_t longest) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::vector<std::string> words;
    for (const std::string_view line : lines)
        if (!line.empty() && line.size() <= longest) words.emplace_back(line);
    return words;
}

// Counts the places where the bytes differ: "chat" and "chut" give 1. `b` must be at least as long
// as `a`, so callers compare the sizes first.
std::size_t differences(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

// Tries each word on the tables as they now stand on disk. A Failure while loading is an accepted
// outcome for an arbitrary resource and ends the trial.
void suggestions(const ResourceFolder& folder, std::string_view words) {
    SuggestionTables tables;
    try {
        tables = load_suggestion_tables(folder.files, folder.kelmo_res, "\xe9\xe8\xea\xe0");
    } catch (const Failure&) {
        return;
    }
    for (const std::string& w : words_of(words, 30)) {
        const LetterSuggestion best = best_suggestion(w, tables);
        // Compares two conditions, so it fails both on a word with score -1 and on an empty word
        // with another score.
        fuzz::check(best.mot.empty() == (best.score_correction == -1), "a suggestion has a score, none has -1");
        // A form of the FILTRAGE buckets, an elided article before one ("vavion": l'avion), or two of
        // them ("porte-avion": porte avion).
        const auto known = [&](std::string_view x) {
            // The key is computed from the piece itself, not from the whole suggestion, since each
            // piece has its own bucket.
            return tables.formes_connues.find(CLE_ALPHA_LONGUEUR(x), x) != FrequencyTable::npos;
        };
        const std::string_view m = best.mot;
        // Only the first blank cuts: "porte avion" gives "porte" and "avion". Anything after a
        // second blank stays in the second piece, which must then be a known form as a whole.
        const std::size_t blank = m.find(' ');
        if (!m.empty())
            fuzz::check(known(m) || (m.starts_with("l'") && known(m.substr(2))) ||
                            (blank != std::string_view::npos && known(m.substr(0, blank)) && known(m.substr(blank + 1))),
                        "a suggestion is made of forms of the FILTRAGE buckets");
        const LetterSuggestion letter = CHERCHER_CORRECTION_LETTRE(w, tables);
        if (!letter.mot.empty())
            fuzz::check(letter.mot.size() == w.size() && differences(letter.mot, w) <= 1,
                        "a one-letter correction differs from the word in one letter at most");
    }
}

// Shares its name with the tool it tries; the three arguments of the call below select the tool,
// which returns the path of the proposals it wrote.
void old_spellings(const ResourceFolder& folder, std::string_view words) {
    folder.write("LISTE.txt", words);
    std::string path;
    try {
        path = old_spellings(folder.files, folder.kelmo_res, folder.path("LISTE.txt"));
    } catch (const Failure&) {
        return;
    }
    std::vector<std::string_view> listed;
    split_lines(words, listed);
    const std::string proposals = folder.files.read_file(path);
    std::vector<std::string_view> lines;
    split_lines(proposals, lines);
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        // Without a TAB, find gives npos, and adding 1 wraps to 0: the whole line is then taken as
        // the proposal.
        const std::string_view proposed = line.substr(line.find('\t') + 1);
        // The entry never rewrites the dico/sorven files, so this array is the whole dictionary a
        // proposal can come from.
        fuzz::check(std::find(std::begin(dictionary_forms), std::end(dictionary_forms), proposed) !=
                        std::end(dictionary_forms),
                    "an old spelling is replaced by a form of the dictionary");
    }
}

// Tries the accent variants with the groups read from the replaced table; a table refused with a
// Failure ends the trial.
void accents(const ResourceFolder& folder, std::string_view words) {
    std::vector<DiacriticRow> groups;
    try {
        groups = load_diacritic_groups(folder.files, folder.kelmo_res, true);
    } catch (const Failure&) {
        return;
    }
    // The forms the command sends to the variants: 4 to 14 characters.
    for (const std::string& w : words_of(words, 14)) {
        if (w.size() < 4) continue;
        const std::vector<std::string> variants = accent_variants(w, groups);
        // The set merges equal variants, so a smaller size reveals a repeat.
        const std::set<std::string> distinct(variants.begin(), variants.end());
        fuzz::check(distinct.size() == variants.size(), "each variant comes once");
        for (const std::string& v : variants) fuzz::check(v.size() == w.size(), "a variant keeps the length of its form");
    }
}

// Needs no folder: the tables are filled in memory. Each take_piece moves `input` on, so the three
// pieces must be taken in this order, and what remains is the words.
void glued_words(std::string_view input) {
    GluedWordTables tables;
    std::vector<std::string_view> lines;
    split_lines(fuzz::take_piece(input), lines);
    for (const std::string_view line : lines) tables.formes_elidees.emplace_back(line);
    split_lines(fuzz::take_piece(input), lines);
    for (const std::string_view line : lines)
        tables.formes_connues.append(CLE_ALPHA_LONGUEUR(line), line, std::string(marker_dictionary));
    split_lines(fuzz::take_piece(input), lines);
    for (const std::string_view line : lines) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::string_view form = line.substr(0, tab);
        // The count is the length from the TAB on, not the number written: "chat", TAB, "12" gives
        // 7 - 4 = 3. It is at least 1, and text that is no number is accepted too.
        tables.filtrage.append(CLE_ALPHA_LONGUEUR(form), form, static_cast<std::int32_t>(line.size() - tab));
    }
    for (const std::string& w : words_of(input, 60)) {
        // Such a word could not be rebuilt below, where blanks are erased and the text from a TAB
        // on is dropped.
        if (w.find_first_of(" \t") != std::string::npos) continue;  // a lexicon's form holds neither
        const std::string cut = glued_word_cut(w, tables);
        if (cut.empty()) continue;
        std::string joined(before_tab(cut));
        // The pieces are the word cut at blanks; an elided word keeps its apostrophe.
        std::erase(joined, ' ');
        fuzz::check(joined == w, "the pieces of a cut make the word again");
    }
}

}  // namespace

VD_FUZZ_ENTRY(unknowns_resources) {
    static const ResourceFolder folder;
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input) % 6;
    if (choice == 5) {
        glued_words(input);
        return 0;
    }
    // Taken for choices 0 to 4 though only 0 uses it, so the resource begins at the third byte for
    // each of them.
    const unsigned bucket = fuzz::take_byte(input) % nb_bucket_files;
    const std::string_view resource = fuzz::take_piece(input);
    const std::string relative = choice == 0 ? "dico/FILTRAGE/" + FICHIER_SEAU(bucket_of_file(bucket))
                                 : choice == 1 ? "utilitaires/substi_car.txt"
                                 : choice == 2 ? "utilitaires/MATRICE_CAR.txt"
                                 : choice == 3 ? "utilitaires/graphies-17.txt"
                                               : "utilitaires/DIACRITIQUES.txt";
    // Kept for the write at the end. A branch must catch the Failure of a refused resource itself,
    // or that write is skipped and the next input meets this one's file.
    const std::string before = folder.read(relative);
    folder.write(relative, resource);
    switch (choice) {
        case 0: {
            FrequencyTable table;
            try {
                load_filtering_buckets(folder.files, folder.kelmo_res, table, std::numeric_limits<std::int64_t>::min());
                // With 8 background entries, 1 line in the replaced bucket and 3 in the resource,
                // 8 - 1 + 3 = 10 are expected. The subtraction cannot wrap, as the replaced lines
                // are among those counted in the background.
                fuzz::check(fuzz::entries(table) ==
                                folder.background_entries - fuzz::non_empty_lines(before) + fuzz::non_empty_lines(resource),
                            "one entry for each line of the FILTRAGE buckets");
            } catch (const Failure&) {
            }
            break;
        }
        case 1:
        // Whichever of the two tables was not chosen is still the empty one from the constructor.
        case 2: suggestions(folder, input); break;
        case 3: old_spellings(folder, input); break;
        // Only choice 4 comes here, since 5 has already returned.
        default: accents(folder, input); break;
    }
    folder.write(relative, before);
    return 0;
}
