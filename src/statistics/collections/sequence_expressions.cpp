/*
 * Searches the texts of a list of corpus entries for a typed expression and returns either its
 * occurrences added up by year or a lexicon of the words that follow it. Both searches fold the
 * typed key once, then read each entry's file in list order into a reused buffer. The yearly count
 * takes its years from the entry names and counts over whole texts. The context search cuts each
 * text into blocks, cuts each block at the key, and gathers what follows in one table shared by
 * all entries, written out at the end.
 */
#include "statistics/collections/sequence_expressions.h"

#include <optional>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/ligatures.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

std::optional<long long> year_of_entry(std::string_view entry) {
    StringSplit pieces;
    DECOUPER_CHAINE(entry, "_", pieces);
    // Counting from the end lets the source part hold "_" itself: "source_a_2001_05_12" gives five
    // pieces, and the piece at index 2 is 2001.
    if (pieces.size() < 3) return std::nullopt;
    const auto year = parse_whole(pieces[pieces.size() - 3]);
    if (!year) return std::nullopt;
    return *year;
}

std::optional<std::string> entries_without_year_refusal(const std::vector<std::string>& tab_liste) {
    for (const std::string& entry : tab_liste)
        if (!year_of_entry(entry)) return entry_without_year_message(entry);
    return std::nullopt;
}

std::vector<long long> entry_years(const std::vector<std::string>& tab_liste) {
    std::vector<long long> years;
    years.reserve(tab_liste.size());
    for (const std::string& entry : tab_liste) {
        const std::optional<long long> year = year_of_entry(entry);
        if (!year) throw Failure(entry_without_year_message(entry));
        years.push_back(*year);
    }
    return years;
}

std::map<long long, std::int64_t> occurrences_by_year(const FileSystem& files, std::string_view dossier_corpus,
                                                        const std::vector<std::string>& tab_liste,
                                                        std::string_view key, bool minuscules) {
    std::map<long long, std::int64_t> counts;
    const std::string folder = per_text::in_corpus(dossier_corpus, minuscules ? per_text::lower_case : per_text::plain) + "/";
    std::string text;
    const std::string searched = fold_typed_word(key, minuscules);
    const std::vector<long long> years = entry_years(tab_liste);
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        files.read_file_into(folder + tab_liste[i] + ".txt", text);
        if (minuscules) fold_capitals(text);
        // Entries of the same year add to one total, and a year without an occurrence still gets
        // its entry, at 0.
        counts[years[i]] += count_occurrences(text, searched);
    }
    return counts;
}

std::optional<std::string> right_context(std::string_view piece, std::int32_t n) {
    std::size_t start = 0;
    while (start < piece.size() && piece[start] == ' ') ++start;
    // The number of words begun so far, the current one included. For n = 2, "autre homme est"
    // reaches 2 at the first blank and 3 at the second, which ends the scan with "autre homme".
    std::int32_t c = 0;
    std::string r;
    for (std::size_t i = start; i < piece.size(); ++i) {
        const char x = piece[i];
        const char y = i + 1 < piece.size() ? piece[i + 1] : '\0';
        const bool y_blank = i + 1 < piece.size() && y == ' ';
        if (in_small_range(static_cast<unsigned char>(x)) || x == '-') {
            r += x;
            if (c == 0) c = 1;
        } else if (x == '\'' || (x == ' ' && !y_blank)) {
            ++c;
            if (c <= n) {
                // An apostrophe closes a word and stays with it, followed by a blank: "l'homme"
                // gives "l' homme" for n = 2 but "l" for n = 1, as the boundary after the last
                // word is not written.
                r += x;
                if (x == '\'') r += ' ';
            }
            if (c == n + 1) {
                c = n;
                break;
            }
        } else {
            break;
        }
    }
    // A boundary counts the next word before it is read: a context whose last word never began (a
    // blank before a sign, as the plain texts write "homme .") holds one word too few.
    if (c != n || r.empty() || r.back() == ' ') return std::nullopt;
    return r;
}

void count_right_contexts(std::string& block, std::string_view key, bool minuscules, std::int32_t n,
                          LexiqueSeaux& table) {
    if (minuscules) MINUSCULISER(block);
    if (block.find(key) == std::string::npos) return;
    StringSplit pieces;
    DECOUPER_CHAINE_BIS(block, key, pieces);
    // Piece 0 stands before the first occurrence, so it is no context.
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        const std::optional<std::string> r = right_context(pieces[p], n);
        if (!r) continue;
        const std::int32_t length = static_cast<std::int32_t>(std::min<std::size_t>(r->size(), 15));
        // "autre homme" with n = 2 has length class 11 / 2 = 5. The division is never reached with
        // n = 0, for which right_context returns nothing.
        const BucketKey key_r{length / n, CLE_INITIALE_LONGUEUR(*r).classe_lettre};
        const auto found = table.find_or_append(key_r, *r, 1);
        // A new context enters with 1, so only one already present is incremented.
        if (found.found) ++table.value(key_r, found.entry);
    }
}

std::string right_contexts_text(const FileSystem& files, std::string_view dossier_corpus,
                             const std::vector<std::string>& tab_liste, std::string_view key, bool minuscules,
                             std::int32_t n) {
    LexiqueSeaux table;
    std::string text;
    std::string block;
    StringSplit blocks;
    // The key is compared as the counting of its occurrences compares it: with the blocks lower-cased,
    // a key typed with a capital would find nothing.
    const std::string searched = fold_typed_word(key, minuscules);
    for (const std::string& entry : tab_liste) {
        files.read_file_into(per_text::in_corpus(dossier_corpus, per_text::plain) + "/" + entry + ".txt", text);
        DECOUPER_CHAINE(text, "<---------->", blocks);
        // What precedes the first separator is not searched, and no context runs from one block
        // into the next.
        for (std::size_t b = 1; b < blocks.size(); ++b) {
            // The block is copied because count_right_contexts may lower-case it in place.
            block.assign(blocks[b]);
            count_right_contexts(block, searched, minuscules, n, table);
        }
    }
    std::string texte_sortie;
    LEXIQUE_EN_CHAINE(table, texte_sortie);
    return texte_sortie;
}

}  // namespace vd
