/*
 * Checks the texts of the reports, statuses and summary that a review starts from, and turns a
 * line out of shape into a Failure carrying the path and a line number counted from 1. The three
 * readers first require a final line end, then split the text and stop at the first bad line.
 * read_report yields keys and values in parallel vectors. check_positions must accept those values
 * before check_case_occurrences looks the positions up among the tags.
 */
#include "tagging/review/review_reports.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

constexpr std::size_t quoted_length = 40;
constexpr std::string_view changed_since_pass = " ; les textes ont changé depuis la passe automatique"_w;

[[noreturn]] void fail(std::string_view what, std::string_view quoted, std::string_view path, std::size_t line) {
    throw Failure(std::string(what) + quote_line(quoted), std::string(path), static_cast<long>(line));
}


}  // namespace

// Cuts by bytes: 45 bytes give the first 40 and "...", while exactly 40 are quoted whole.
std::string quote_line(std::string_view text) {
    std::string quoted(text.substr(0, quoted_length));
    // The cast matters where char is signed: bytes from 128 up, as in accented letters, would be
    // negative and turn into "?".
    for (char& c : quoted)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    if (text.size() > quoted_length) quoted += "...";
    return quoted;
}

void require_last_line_end(std::string_view text, std::string_view path) {
    // A final carriage return alone also counts as a line end.
    if (text.empty() || text.back() == '\n' || text.back() == '\r') return;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    fail("fichier incomplet, dernière ligne sans fin de ligne : "_w, lines.back(), path, lines.size());
}

void read_report(std::string_view text, std::string_view path, std::vector<std::string>& keys,
                 std::vector<std::string>& values, ReportValues where) {
    keys.clear();
    values.clear();
    // Comes before the split because a shortened last line can still look valid: "5-91" cut to
    // "5-9" would pass as good positions.
    require_last_line_end(text, path);
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const TabPair pair = checked_tab_pair(line, path, static_cast<long>(n + 1));
        if (pair.cle.empty()) fail("ligne sans clé : "_w, line, path, n + 1);
        const std::string_view after = pair.valeur;
        // `after` already starts past the first TAB, so the next one found here is the line's
        // second. If `after` is "x TAB y TAB 5-9", the forward search leaves "y TAB 5-9" and the
        // backward one "5-9". With no further TAB, all of `after` is the value.
        const std::size_t second =
            where == ReportValues::after_last_tab ? after.rfind('\t') : after.find('\t');
        const std::string_view found = second == std::string_view::npos ? after : after.substr(second + 1);
        if (found.empty()) fail("ligne sans valeurs : ", line, path, n + 1);
        keys.emplace_back(pair.cle);
        values.emplace_back(found);
    }
}

void check_positions(std::string_view positions, std::size_t tokens, std::string_view path, long line) {
    const auto n = static_cast<std::size_t>(line);
    std::size_t start = 0;
    for (;;) {
        const std::size_t dash = positions.find('-', start);
        // On the last piece `dash` is npos, and substr clamps the huge length to the end of the
        // text. An empty list, a doubled dash or a trailing one yields an empty piece, which is
        // refused below.
        const std::string_view piece = positions.substr(start, dash - start);
        // Twelve digits at most keep `value` far from overflow, so the range test below compares
        // the true number.
        bool number = !piece.empty() && piece.size() <= 12;
        unsigned long long value = 0;
        for (std::size_t i = 0; number && i < piece.size(); ++i) {
            number = is_digit(piece[i]);
            value = value * 10 + static_cast<unsigned long long>(piece[i] - '0');
        }
        if (!number) fail("position illisible : ", piece, path, n);
        // With 500 tokens, "0" and "501" both fail, but only "501" gets the remark about changed
        // texts.
        if (value < 1 || value > tokens) {
            // Past the end most often means the texts were changed after the pass (compound marking
            // joins words into one token): say so, the numbers alone do not tell the user why.
            throw Failure("position " + std::string(piece) + " hors du corpus (" +
                              format_whole(static_cast<long long>(tokens)) + std::string(" unités)"_w) +
                              (value > tokens ? std::string(changed_since_pass) : std::string()),
                          std::string(path), line);
        }
        if (dash == std::string_view::npos) return;
        start = dash + 1;
    }
}

std::vector<std::string> read_case_statuses(std::string_view text, std::string_view path, std::size_t nb_cas) {
    require_last_line_end(text, path);
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::size_t n = 0; n < lines.size(); ++n)
        if (lines[n] != "0" && lines[n] != "1") fail("statut autre que 0 ou 1 : ", lines[n], path, n + 1);
    if (lines.size() != nb_cas) {
        throw Failure(format_whole(static_cast<long long>(lines.size())) + " statuts pour " +
                          format_whole(static_cast<long long>(nb_cas)) + " cas",
                      std::string(path), static_cast<long>(std::min(lines.size(), nb_cas) + 1));
    }
    // Builds strings from the views, so the result does not depend on `text` staying alive.
    return {lines.begin(), lines.end()};
}

void check_summary(std::string_view text, std::string_view path) {
    require_last_line_end(text, path);
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        // Searching from the end lets the key itself contain TABs. Without a TAB, `shaped` is
        // false at once and the digit loop does not run.
        const std::size_t tab = line.rfind('\t');
        bool shaped = tab != std::string_view::npos && tab > 0 && tab + 1 < line.size();
        for (std::size_t i = tab + 1; shaped && i < line.size(); ++i) shaped = line[i] >= '0' && line[i] <= '5';
        if (!shaped) fail("ligne de bilan mal formée : "_w, line, path, n + 1);
    }
}

void check_case_occurrences(const std::vector<std::string>& keys, const std::vector<std::string>& positions,
                            const std::vector<std::string>& statuses, const std::vector<std::string>& tags,
                            std::string_view path) {
    StringSplit pieces;
    std::string lower;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // A reviewed case is skipped, since applying it may have changed its tokens. A case beyond
        // the end of `statuses` is checked as pending.
        if (k < statuses.size() && statuses[k] != "0") continue;
        const ParsedTag key = ANALYSER_BALISE(keys[k]);
        DECOUPER_CHAINE(positions[k], "-", pieces);
        for (const std::string_view piece : pieces) {
            const auto number = parse_whole(piece);
            // The number is used unchecked, so the positions must have passed check_positions
            // against this same table size. Positions count from 1: "3-17" reads tags[2] and
            // tags[16].
            const std::string& tag = tags[static_cast<std::size_t>(*number - 1)];
            if (tag == keys[k] || tag == "<M >") continue;
            const ParsedTag cell = ANALYSER_BALISE(tag);
            if (cell.forme_balise.empty()) continue;
            lower.assign(cell.forme_balise);
            MINUSCULISER(lower);
            // Only form and lemma are compared, so a token whose tag differs in its other parts
            // still counts as the same word.
            if (lower == key.forme_balise && cell.lemme_balise == key.lemme_balise) continue;
            // Line k + 1 is right because read_report stores one key per line, in file order.
            throw Failure("position " + std::string(piece) + " sur un autre mot : " + quote_line(tag) +
                              std::string(changed_since_pass),
                          std::string(path), static_cast<long>(k + 1));
        }
    }
}

}  // namespace vd
