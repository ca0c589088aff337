/*
 * Builds and searches word lists for filtering, from texts in memory to results in memory.
 * filtering_buckets gives each dictionary form its lexicon frequency, and build_ngrams reads
 * buckets of that form-and-frequency shape to index the character n-grams of the more frequent
 * forms. The other functions stand apart: a one-letter correction scored by frequency and a
 * character matrix, the merging of foreign-word contributions, the sorting of a list against a
 * reference lexicon, and two listings drawn from the dictionary.
 */
#include "dictionaries/filtering.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "dictionaries/upkeep_texts.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/known_forms.h"
#include "toolkit/letter_replacement.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/token_tags.h"

namespace vd {

// ---- Filtering buckets -----------------------------------------------------------------------------

BucketTexts filtering_buckets(const BucketTexts& dico, std::string_view dico_folder, std::string_view lexicon,
                                  std::string_view lexicon_path) {
    ReferenceLexicon counts;
    std::vector<std::string_view> lines;
    split_lines(lexicon, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const long n = static_cast<long>(i + 1);
        const TabPair t = checked_tab_pair(lines[i], lexicon_path, n);
        // A form listed with exactly "0" needs no entry, because a form that is not found below is
        // written with "0" anyway.
        if (t.valeur == "0") continue;
        counts.append(CLE_ALPHA_LONGUEUR(t.cle), t.cle, checked_frequency(t.valeur, lexicon_path, n));
    }

    BucketTexts out(nb_bucket_files);
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        // The lexicon is filed under the key computed from each word, but searched under the key
        // of the bucket being walked. A form gets its frequency only when it stands in the bucket
        // that its own key names.
        const std::size_t at = counts.find(l.key, l.forme);
        append_line(out[bucket_file_index(l.key)], l.forme,
                    at == ReferenceLexicon::npos ? "0" : format_whole(counts.value(l.key, at)));
    });
    return out;
}

// ---- Character n-grams -----------------------------------------------------------------------------

std::string form_code(const BucketKey& key, std::int32_t n) {
    // Packs a bucket and a form number into three bytes, the number in base 220. Length class 7,
    // letter class 3 and n = 500 give 32 + 40 + 3 = 75, then 33 + 2 = 35, then 32 + 60 = 92. For
    // length classes 5 to 15 and letter classes 1 to 20 no byte falls below 32, so a code never
    // holds a TAB or a line end that would break the n-gram lines.
    std::string code(3, ' ');
    code[0] = static_cast<char>(32 + 20 * (key.classe_longueur - 5) + key.classe_lettre);
    code[1] = static_cast<char>(33 + n / 220);
    code[2] = static_cast<char>(32 + n % 220);
    return code;
}

NgramFiles build_ngrams(const BucketTexts& filtrage, std::string_view filtrage_folder) {
    NgramFiles out;
    out.ngrams.resize(nb_bucket_files - first_ngram_file);
    out.kept.resize(nb_bucket_files - first_kept_file);
    CountingTable grams;
    std::vector<std::string_view> lines;
    for (const BucketKey key : BucketWalk{5, 15, 1}) {
        split_lines(filtrage.at(bucket_file_index(key)), lines);
        // The numbering restarts in each bucket and starts at 1 with the first form kept, so the
        // number in a code is the rank of the form's line in kept_text.
        std::int32_t kept = 0;
        std::string& kept_text = out.kept[kept_index(key)];
        const std::string path = bucket_path(filtrage_folder, key);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            const long n = static_cast<long>(i + 1);
            const TabPair t = checked_tab_pair(lines[i], path, n);
            const auto frequency = parse_number(t.valeur);
            if (!frequency) throw_unreadable_frequency(path, n);
            // The test is on the value before rounding, so a form at exactly 1 is dropped while
            // one at 1.4 is kept.
            if (!(*frequency > 1)) continue;
            // 49059 is 222 * 220 + 219, the largest number form_code can hold: its second byte is
            // then 33 + 222 = 255, and one form more would wrap it.
            if (++kept > max_kept_forms) throw Failure("plus de 49059 formes retenues", path, n);
            const auto whole = round_to_whole(*frequency);
            if (!whole) throw_unreadable_frequency(path, n);
            append_line(kept_text, t.cle, format_whole(*whole));
            const std::string code = form_code(key, kept);
            const std::size_t size = t.cle.size();
            // Grams run from one less than the length class down to 3 characters, so a form of its
            // full class length is never its own gram. A form of five characters such as "table"
            // gives tabl, able, tab, abl and ble. In class 15 the grams stop at 14 characters
            // however long the form is.
            for (std::size_t k = static_cast<std::size_t>(key.classe_longueur - 1); k >= 3; --k)
                for (std::size_t p = 0; p + k <= size; ++p) {
                    const std::string_view gram = t.cle.substr(p, k);
                    AJOUTER_AU_LEXIQUE(grams, CLE_ALPHA_LONGUEUR(gram), gram, code);
                }
        }
    }

    for (const BucketKey key : BucketWalk{3, 15, 1}) {
        std::string& text = out.ngrams[ngram_index(key)];
        for (std::size_t e = 0; e < grams.count(key); ++e) {
            const std::string& gram = grams.key(key, e);
            const LexiconCount& count = grams.value(key, e);
            text += gram;
            text += '\t';
            std::string_view previous;
            const std::string_view codes = count.lexique_infos;
            // A gram that occurs twice in one form received the same code twice in a row, as "bon"
            // does from "bonbon", because forms are handled one after another. Comparing with the
            // previous code is therefore enough to list each form once.
            for (std::size_t p = 0; p + 3 <= codes.size(); p += 3) {
                const std::string_view code = codes.substr(p, 3);
                if (code != previous) text += code;
                previous = code;
            }
            text += "\r\n";
            // The threshold applies to the count kept in the table, not to the number of distinct
            // codes just written, so repeats inside one form weigh here too.
            if (count.lexique_freq > 50) append_line(out.frequent, gram, format_whole(count.lexique_freq));
            ++out.total;
        }
    }
    return out;
}

// ---- One-letter correction -------------------------------------------------------------------------

LetterCorrection CHERCHER_CORRECTION_LETTRE(const FilteredForms& formes, const CharacterMatrix& matrice_car,
                                            std::string_view lettres_accentuees, std::string_view mot) {
    if (mot.empty()) throw Failure("mot vide pour la correction d'une lettre");
    // At most 64 candidate characters, as the filtering has always tried.
    const std::string candidates = letter_candidates(lettres_accentuees).substr(0, 64);
    // The search for the best replacement is shared code; only the score of a candidate, form
    // frequency times matrix weight, is decided here.
    const LetterReplacement best = best_letter_replacement(
        formes, candidates, mot, [&](std::int32_t frequency, unsigned char from, unsigned char to) {
            // The matrix is read as rows of 256, the replaced character choosing the row and the
            // new one the column: 98 to 100 reads entry 98 * 256 + 100 = 25188. The unsigned char
            // parameters keep accented bytes from giving negative indexes, and the product is
            // taken in 64 bits so that the range test sees the true value.
            const long long score = static_cast<long long>(frequency) * static_cast<long long>(matrice_car[from * 256u + to]);
            if (score < std::numeric_limits<std::int32_t>::min() || score > std::numeric_limits<std::int32_t>::max())
                throw Failure("score de correction hors limites pour " + std::string(mot));
            return static_cast<std::int64_t>(score);
        });
    LetterCorrection out;
    out.mot = best.mot;
    // A best score of 0 is returned as 1, so callers never receive 0.
    out.score_correction = best.score == 0 ? 1 : static_cast<std::int32_t>(best.score);
    return out;
}

// ---- Foreign-word lists ----------------------------------------------------------------------------

ForeignIntegration integrate_foreign_words(const std::vector<std::string>& lists, std::string_view contributions,
                                           std::string_view contributions_path) {
    struct Contribution {
        std::int32_t language;
        std::string_view word;
    };
    // Every contribution is parsed before any list is built, so one bad line stops the whole
    // integration. The words are views into `contributions`, which must outlive this vector.
    std::vector<Contribution> words;
    std::vector<std::string_view> lines;
    split_lines(contributions, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Blanks typed around a line are no part of its word, nor in front of its language number.
        const std::string_view line = trim_typed_blanks(lines[i]);
        if (line.empty()) continue;
        const long n = static_cast<long>(i + 1);
        // Two digits, one separator and at least one character of the word make four.
        if (line.size() < 4) throw Failure("ligne d'apport sans mot", std::string(contributions_path), n);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // A number not typed as two digits becomes -1 and so fails the same range test as "00" or
        // "12".
        const std::int32_t language = digit(line[0]) && digit(line[1]) ? (line[0] - '0') * 10 + (line[1] - '0') : -1;
        if (language < 1 || language > nb_foreign_languages)
            throw Failure(std::string("numéro de langue hors de 01 à 11"_w), std::string(contributions_path), n);
        // The third character is skipped whatever it is: "03 mot" gives language 3 and the word
        // "mot".
        const std::string_view word = trim_typed_blanks(line.substr(3));
        if (word.empty()) throw Failure("ligne d'apport sans mot", std::string(contributions_path), n);
        words.push_back({language, word});
    }

    ForeignIntegration out;
    out.lists.resize(nb_foreign_lists);
    // The words each list holds, so that a word contributed again (a second run of the same file, a
    // word the file repeats) is not listed twice.
    std::vector<std::unordered_set<std::string>> listed(nb_foreign_lists);
    for (std::size_t i = 0; i < out.lists.size(); ++i) {
        split_lines(lists.at(i), lines);
        for (const std::string_view line : lines) {
            // Former lines are copied untrimmed, with their line ends made CR LF, while the set
            // below holds them trimmed, so that stray blanks around an old word do not hide a
            // repeat.
            out.lists[i] += line;
            out.lists[i] += "\r\n";
            if (!line.empty()) listed[i].emplace(trim_typed_blanks(line));
        }
    }
    for (const Contribution& c : words) {
        // The length is counted in bytes and capped at 15, so a word of 20 bytes joins class 15.
        const std::int32_t length_class = std::min<std::int32_t>(static_cast<std::int32_t>(c.word.size()), 15);
        const std::size_t at = foreign_index(length_class, c.language);
        // The insertion both tests and records the word, so a repeat within the contributions is
        // caught like one already in the list. Each list has its own set: the same word under
        // another language number is still added.
        if (!listed[at].emplace(c.word).second) {
            out.deja_listes.emplace_back(c.word);
            continue;
        }
        std::string& list = out.lists[at];
        list += c.word;
        list += "\r\n";
        ++out.integrations;
    }
    return out;
}

std::string foreign_integration_message(const ForeignIntegration& result) {
    std::string m = count_text(result.integrations, "intégration."_w, "intégrations."_w);
    if (result.deja_listes.empty()) return m;
    m += ' ';
    m += count_text(static_cast<long long>(result.deja_listes.size()), "mot déjà listé, non ajouté : "_w,
                    "mots déjà listés, non ajoutés : "_w);
    // Only the first repeats are named, to keep the message short; the remainder is given as a
    // number after them.
    const std::size_t shown = std::min(result.deja_listes.size(), foreign_repeats_shown);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) m += ", ";
        m += result.deja_listes[i];
    }
    if (result.deja_listes.size() > shown) {
        m += " ... et ";
        append_count(m, static_cast<long long>(result.deja_listes.size() - shown), "autre", "autres");
    }
    return m;
}

// ---- Forms found in reference lexicons -------------------------------------------------------------

ReferenceLexicon load_defi_lexicon(std::string_view text, std::string_view path) {
    ReferenceLexicon lexicon;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const long n = static_cast<long>(i + 1);
        const TabPair t = checked_tab_pair(lines[i], path, n);
        // Entries of frequency 0 are kept here, unlike in filtering_buckets, so sort_by_lexicon
        // counts such a word as found and writes it with 0.
        lexicon.append(CLE_ALPHA_LONGUEUR(t.cle), t.cle, checked_frequency(t.valeur, path, n));
    }
    return lexicon;
}

ListSort sort_by_lexicon(const ReferenceLexicon& lexicon, std::string_view non, std::string_view oui) {
    ListSort out;
    out.oui = oui;
    // A former text that lacks its last line end would glue the first new find onto its last line.
    if (!out.oui.empty() && out.oui.back() != '\n') out.oui += "\r\n";
    std::vector<std::string_view> lines;
    split_lines(non, lines);
    for (const std::string_view word : lines) {
        // The key must be computed the same way as when the lexicon was loaded, or the search
        // would look in the wrong bucket. Words keep their order in both outputs, and each goes to
        // exactly one of them.
        const BucketKey key = CLE_ALPHA_LONGUEUR(word);
        const std::size_t at = lexicon.find(key, word);
        if (at == ReferenceLexicon::npos) {
            out.non += word;
            out.non += "\r\n";
        } else {
            append_line(out.oui, word, format_whole(lexicon.value(key, at)));
        }
    }
    return out;
}

// ---- Listings of the system panel ------------------------------------------------------------------

std::string lemma_frequencies(const BucketTexts& dico, std::string_view dico_folder, std::string_view filter,
                              std::string_view filter_path) {
    // The count text of the first line of each form.
    std::unordered_map<std::string_view, std::pair<std::string_view, long>> counts;
    std::vector<std::string_view> lines;
    split_lines(filter, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line without TAB is passed over rather than refused. The count stays as text with its
        // line number, and is checked only when a dictionary form asks for it, so an unreadable
        // count of an unused form stops nothing.
        if (const std::optional<TabPair> pair = split_tab_pair(lines[i]))
            counts.try_emplace(pair->cle, pair->valeur, static_cast<long>(i + 1));
    }

    BucketTable<long long> table;  // the lemma keys with their sums
    std::string forme, lemme;
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        const std::string_view form = l.forme;
        std::string_view rest = l.analyses;
        for (;;) {
            const std::size_t slash = rest.find('/');
            const std::string_view analyse = rest.substr(0, slash);
            // The form is restored for each analysis because the "N" branch below may have
            // capitalised it for the one before.
            forme.assign(form);
            const LemmaParts parts = checked_lemma_key(forme, analyse, lemme, bucket_path(dico_folder, l.key), l.number);
            // An "N" reading is looked up and listed with a capital: "paris" searches the count of
            // "Paris", and its lemma key is capitalised too, before its bucket is computed.
            if (parts.chaine_travail == "N") {
                if (!forme.empty()) forme[0] = capital_of(forme[0]);
                if (!lemme.empty()) lemme[0] = capital_of(lemme[0]);
            }
            // A form absent from the filter adds 0, so its lemma is still listed.
            long long p = 0;
            if (const auto found = counts.find(forme); found != counts.end())
                p = checked_frequency(found->second.first, filter_path, found->second.second);
            const BucketKey k = CLE_ALPHA_LONGUEUR(lemme);
            const auto entry = table.find_or_append(k, lemme, 0);
            // The count is not shared out between analyses: a form counted 10 with two different
            // lemmas adds 10 to each.
            table.value(k, entry.entry) += p;
            if (slash == std::string_view::npos) break;
            rest = rest.substr(slash + 1);
        }
    });

    std::string out;
    for (const BucketKey k : file_buckets()) {
        for (std::size_t e = 0; e < table.count(k); ++e) append_line(out, table.key(k, e), format_whole(table.value(k, e)));
    }
    return out;
}

std::string ambiguity_listing(const BucketTexts& dico, std::string_view dico_folder) {
    std::string out, forme, lemme;
    std::vector<std::string_view> analyses;
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        if (l.text.find('/') == std::string_view::npos) return;
        const BucketKey& key = l.key;
        const long n = l.number;
        const std::string_view form = l.forme;
        analyses.clear();
        std::string_view rest = l.analyses;
        for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest = rest.substr(slash + 1))
            analyses.push_back(rest.substr(0, slash));
        analyses.push_back(rest);
        // Lines of exactly two analyses are left out when either holds ".N", since only one other
        // reading then remains at most. With three or more analyses the line is listed whole, its
        // ".N" readings included.
        if (analyses.size() == 2 && (analyses[0].find(".N") != std::string_view::npos ||
                                     analyses[1].find(".N") != std::string_view::npos))
            return;
        forme.assign(form);
        // The form is lowercased before decoding, so the lemma, which is built from it, starts
        // from the lowercase spelling as well.
        MINUSCULISER(forme);
        for (const std::string_view analyse : analyses) {
            const DictionaryAnalysis a = checked_analysis(forme, analyse, bucket_path(dico_folder, key), n);
            lemma_of(forme, a, lemme);
            const std::string_view categorie = a.categorie;
            const std::string_view flexion = a.code_x;
            // One line for each analysis: the form, TAB, the lemma and category joined by "_",
            // TAB, the inflection code. An empty code leaves the second TAB at the end of the
            // line, so the number of columns does not vary.
            out += forme;
            out += '\t';
            out += lemme;
            out += '_';
            out += categorie;
            out += '\t';
            out += flexion;
            out += "\r\n";
        }
    });
    return out;
}

}  // namespace vd
