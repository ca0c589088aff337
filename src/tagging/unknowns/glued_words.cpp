/*
 * Goes through the partition files of a corpus for unknown forms and tries to cut each one into
 * known words. Index lines pass through checks, filters and a look-up in formes_connues; what is
 * left goes to glued_word_cut, and the results gather in one text written at the end. The two
 * tables have different uses: formes_connues tells what is known and, by its marker, what may be
 * part of a cut, while filtrage only weighs the cuts in two. A separate check names the first
 * missing partition count, with a message to show for it.
 */
#include "tagging/unknowns/glued_words.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/partition_files.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/token_tags.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

GluedWordTables load_glued_word_tables(const FileSystem& files, std::string_view kelmo_res) {
    GluedWordTables t;
    t.formes_elidees = load_elided_forms(files, kelmo_res);
    // These seven loaders fill one table, and usable() judges a form by the single marker that
    // find reaches, so their order can matter for a form that several of them bring.
    CHARGER_DICO_FORMES_SIMPLES(files, kelmo_res, t.formes_connues);
    CHARGER_ETRANGERS(files, kelmo_res, t.formes_connues);
    CHARGER_COMPOSANTS(files, kelmo_res, t.formes_connues);
    CHARGER_ABREVIATIONS(files, kelmo_res, t.formes_connues);
    CHARGER_ROMAINS(files, kelmo_res, t.formes_connues);
    CHARGER_RESCOR(files, kelmo_res, t.formes_connues);
    CHARGER_DICO_ACCENTS(files, kelmo_res, t.formes_connues);
    load_filtering_buckets(files, kelmo_res, t.filtrage, 1);
    return t;
}

namespace {

bool known(const GluedWordTables& t, std::string_view x) {
    return t.formes_connues.find(CLE_ALPHA_LONGUEUR(x), x) != KnownForms::npos;
}

// A form of the dictionary, a compound member or an abbreviation: corrections, accent variants,
// foreign words and Roman numerals make a form known but are no part of a cut.
bool usable(const GluedWordTables& t, std::string_view x) {
    const BucketKey key = CLE_ALPHA_LONGUEUR(x);
    const std::size_t at = t.formes_connues.find(key, x);
    if (at == KnownForms::npos) return false;
    const std::string& marker = t.formes_connues.value(key, at);
    return marker != marker_correction && marker != marker_roman_numeral && marker != marker_foreign &&
           marker != marker_accent_correction;
}

std::int64_t frequency(const GluedWordTables& t, std::string_view x) {
    const BucketKey key = CLE_ALPHA_LONGUEUR(x);
    const std::size_t at = t.filtrage.find(key, x);
    // A word without an entry counts as 1, so that it neither raises nor cancels the product of a
    // cut: 300 times 1 stays 300.
    return at == FrequencyTable::npos ? 1 : t.filtrage.value(key, at);
}

// Start (from 0) of the longest usable tail of `s` beginning at `from` or later, or npos.
std::size_t longest_usable_tail(const GluedWordTables& t, std::string_view s, std::size_t from) {
    // The start moves from left to right, so the first usable tail met is the longest.
    for (std::size_t p = from; p < s.size(); ++p)
        if (usable(t, s.substr(p))) return p;
    return std::string_view::npos;
}

bool elision_host(std::string_view r) {
    // Of the one-letter words only these two can follow an elision; an empty remainder is refused
    // by the length test below.
    if (r == "a" || r == "y") return true;
    return r.size() > 1 && std::string_view("aeiouyh\xe9\xea\xf4\xee").find(r[0]) != std::string_view::npos;
}

}  // namespace

// Returns the words, a TAB and then a score, "ELIDE" or "MULTI"; an empty string means no cut. The
// form must not be empty, since the loop over k starts at n - 1; the caller passes on only forms
// of 4 characters or more.
std::string glued_word_cut(std::string_view w, const GluedWordTables& t) {
    std::string result;
    const std::size_t n = w.size();
    const std::size_t a = w.find('\'');
    // A form with an apostrophe is settled by the elision rule alone and returns from this block,
    // cut or not. Forms with "rd'h", such as "aujourd'hui", go on to the cuts below.
    if (a != std::string_view::npos && w.find("rd'h") == std::string_view::npos) {
        for (const std::string& e : t.formes_elidees) {
            // The elided word stands just before the apostrophe (and may be all that precedes it).
            if (a < e.size() || w.substr(a - e.size(), e.size()) != e) continue;
            const std::string_view r = w.substr(a + 1);
            if (!elision_host(r)) continue;
            // With "l" among the elided forms, "dansl'eau" has its apostrophe at 5 and gives "dans
            // l' eau". The first elided form that fits, in file order, ends the search.
            result = std::string(w.substr(0, a - e.size())) + " " + e + "' " + std::string(r) + "\tELIDE";
            break;
        }
        return result;
    }
    std::int64_t best = 0;
    // The left word goes from longest to shortest, and a later cut needs a strictly greater
    // product, so among equal products the longest left word stays.
    for (std::size_t k = n - 1; k >= 1; --k) {
        const std::string_view left = w.substr(0, k);
        const std::string_view right = w.substr(k);
        if (!usable(t, left) || !usable(t, right)) continue;
        std::int64_t score = 0;
        if (left == right) {
            // A doubled word takes the place of the best so far without comparison. After it, only
            // a product above 1000000 can still win.
            score = 1000000;
        } else {
            // Frequencies 200 and 30 give 6000.
            score = frequency(t, left) * frequency(t, right);
            if (!(score > best)) continue;
        }
        best = score;
        result = std::string(left) + " " + std::string(right) + "\t" + format_whole(score);
    }
    // Three or four words: the longest usable tail, the longest usable tail of what precedes it, then
    // what is left as one word or as two.
    const std::size_t tail_at = longest_usable_tail(t, w, 1);
    if (tail_at == std::string_view::npos) return result;
    const std::string_view head = w.substr(0, tail_at);
    const std::size_t second_at = longest_usable_tail(t, head, 1);
    if (second_at == std::string_view::npos) return result;
    const std::string_view second_head = head.substr(0, second_at);
    // The search starts at 0 here, unlike the two above, because what is left may itself be one
    // word.
    const std::size_t third_at = longest_usable_tail(t, second_head, 0);
    if (third_at == std::string_view::npos) return result;
    const std::string tail(w.substr(tail_at));
    const std::string second(head.substr(second_at));
    if (third_at == 0) return std::string(second_head) + " " + second + " " + tail + "\tMULTI";
    const std::string_view first = second_head.substr(0, third_at);
    // The fourth and last part must be usable whole; it is not cut further.
    if (usable(t, first))
        return std::string(first) + " " + std::string(second_head.substr(third_at)) + " " + second + " " + tail +
               "\tMULTI";
    return result;
}

std::optional<std::string> missing_partition_count(const FileSystem& files, std::string_view dossier_liste,
                                                   const std::vector<std::string>& tab_liste) {
    const std::string lexindex = per_text::in_corpus(dossier_liste, per_text::lexicon) + "/";
    for (const std::string& name : tab_liste) {
        // Stops at the first text of the list without its count file. The numbered partition files
        // are not looked at here.
        std::string path = lexindex + name + "/NOMBRE_PARTITIONS.txt";
        if (!files.file_exists(path)) return path;
    }
    return std::nullopt;
}

std::string missing_partition_message(const FileSystem& files, std::string_view count_path) {
    std::string message("Fichier de partitions absent : "_w);
    message += shown_path(files, count_path);
    message += "\r\nAucune commande n'écrit les dossiers de partitions SORVEN_TT/LEXINDEX/<texte>/ : placez-y "_w;
    message += "vous-même, pour chaque texte de la liste, NOMBRE_PARTITIONS.txt (première ligne : le nombre k de "_w;
    message += "partitions) et les fichiers 1.txt à k.txt, faits de lignes d'index (balise, tabulation, effectif, "_w;
    message += "tabulation, codes) comme celles de LEXINDEX (voir docs/files.md).";
    return message;
}

GluedWordCounts find_glued_words(const FileSystem& files, const GluedWordTables& t, std::string_view dossier_liste,
                            const std::vector<std::string>& tab_liste, ProgressBoxes& progress) {
    const std::string lexindex = per_text::in_corpus(dossier_liste, per_text::lexicon) + "/";
    // The partition files of every text, named before anything is written.
    std::vector<std::vector<std::string>> partitions;
    for (const std::string& name : tab_liste) partitions.push_back(partition_files(files, lexindex + name));

    GluedWordCounts counts;
    BucketTable<std::string> seen;  // lower-cased forms examined, with their result
    std::string out;
    std::string w;
    std::string text;
    for (std::size_t i = 0; i < partitions.size(); ++i) {
        // Using i + 1 makes the bar full while the last text is being read, not after it.
        progress.fill_bar(progress_width(static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(partitions.size())));
        for (const std::string& path : partitions[i]) {
            files.read_file_into(path, text);
            for_each_partition_line(text, path, [&](const LexindexLine& line, long number) {
                // A damaged line is refused as every reader of index files refuses it, before its form
                // could pass for an unknown word: its count must be a number, its form a word.
                checked_count(line.count, path, number);
                // The word tag ends at the first ">" of the tag field.
                const std::size_t close = line.tag.find('>');
                // The ">" is kept as part of the tag; without one the whole field is analysed.
                const std::string_view balise = line.tag.substr(0, close == std::string_view::npos ? line.tag.size() : close + 1);
                const std::string_view f = ANALYSER_BALISE(balise).forme_balise;
                // The cast matters where char is signed: accented letters would be negative there
                // and pass for control characters.
                if (std::any_of(f.begin(), f.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
                    throw Failure("forme illisible dans la ligne d'index", path, number);
                // The filters come after the checks, so a damaged line throws even when its form
                // would have been skipped.
                if (f.size() < 4 || f.find("http") != std::string_view::npos || f.find('@') != std::string_view::npos)
                    return;
                const auto first = static_cast<unsigned char>(f[0]);
                if (!in_small_range(first)) return;
                w.assign(f);
                MINUSCULISER(w);
                // The look-ups use the lower-cased copy, so forms that differ only in case are
                // examined once.
                if (known(t, w)) return;
                const BucketKey key = CLE_ALPHA_LONGUEUR(w);
                if (seen.find(key, w) != BucketTable<std::string>::npos) return;
                ++counts.inconnus;
                std::string result = glued_word_cut(w, t);
                if (!result.empty()) {
                    ++counts.coupes;
                } else if (w.size() > 6) {
                    // Only forms of more than 6 characters are reported as failed. Shorter ones
                    // without a cut are counted in inconnus but leave no line.
                    result = "ECHEC";
                }
                if (!result.empty()) {
                    // The form is written as the index has it, in the case of its first
                    // occurrence.
                    out += f;
                    out += '\t';
                    out += result;
                    out += "\r\n";
                }
                // Kept even when the result is empty, so that a later occurrence is neither
                // counted nor written again. The move comes last because `result` is spent by it.
                seen.append(key, w, std::move(result));
            });
        }
    }
    // An earlier run's cuts stay: this run's go beside them ("_2").
    counts.written = unused_path(files, std::string(dossier_liste) + "/MOTS_COUPES.txt");
    // Written once, after the last line of the last partition, so that a Failure on the way leaves
    // no partial file; without any cut the file is still written, empty.
    files.write_file(counts.written, out);
    return counts;
}

}  // namespace vd
