/*
 * Scores spelling candidates for unknown forms against a table of known forms and their
 * frequencies, then writes the winners and the forms left without one as two files. The tables are
 * loaded once and only read afterwards. Each form goes through best_suggestion, where the
 * generators offer their candidates to one running best, so that their order settles ties. Scores
 * are mostly a frequency times a factor, and -1 stands for no candidate: it is what sends a form
 * to the rejects.
 */
#include "tagging/unknowns/correction_suggestions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/letter_replacement.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/result_folder.h"
#include "toolkit/stamped_names.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

SuggestionTables load_suggestion_tables(const FileSystem& files, std::string_view kelmo_res,
                                        std::string lettres_accentuees) {
    SuggestionTables t;
    t.lettres_accentuees = std::move(lettres_accentuees);
    // The lowest 64-bit value is the limit here, so that no form is left out for a low frequency.
    load_filtering_buckets(files, kelmo_res, t.formes_connues, std::numeric_limits<std::int64_t>::min());
    {
        const std::string path = resource_file(kelmo_res, resource_paths::utilities, "substi_car.txt");
        long number = 0;
        for (const std::string& line : read_utility_file(files, kelmo_res, "substi_car.txt")) {
            const TabPair pair = checked_tab_pair(line, path, ++number);
            t.substitutions.push_back({std::string(pair.cle), std::string(pair.valeur)});
        }
    }
    {
        const std::string path = resource_file(kelmo_res, resource_paths::utilities, "MATRICE_CAR.txt");
        const std::vector<std::string> lines = read_utility_file(files, kelmo_res, "MATRICE_CAR.txt");
        std::vector<unsigned char> ordre_tri;
        StringSplit cells;
        long number = 0;
        for (const std::string& line : lines) {
            ++number;
            DECOUPER_CHAINE(line, "\t", cells);
            // The first row names the columns. Its corner cell is skipped, so column k of a later
            // row belongs to ordre_tri[k - 1]; an empty header cell still takes a place, with code
            // 0, to keep that shift true.
            if (number == 1) {
                for (std::size_t k = 1; k < cells.size(); ++k)
                    ordre_tri.push_back(cells[k].empty() ? 0 : static_cast<unsigned char>(cells[k][0]));
                continue;
            }
            // Skipped after it was counted, so that the line numbers in a Failure stay those of
            // the file.
            if (line.empty()) continue;
            // Guards the reading of ordre_tri[k - 1] below: a header of 3 cells gives 2 entries,
            // so a row may hold 3 cells at most.
            if (cells.size() > ordre_tri.size() + 1) throw Failure("ligne plus longue que l'en-t\xeate", path, number);
            if (cells[0].empty()) throw Failure("ligne sans caract\xe8re", path, number);
            const auto r = static_cast<unsigned char>(cells[0][0]);
            for (std::size_t k = 1; k < cells.size(); ++k) {
                // An empty cell leaves the weight as it stands, either 0 or the value mirrored
                // from an earlier row.
                if (cells[k].empty()) continue;
                const auto value = parse_whole(cells[k]);
                if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
                    *value > std::numeric_limits<std::int16_t>::max())
                    throw Failure("poids illisible", path, number);
                const unsigned char c = ordre_tri[k - 1];
                // Both directions are set, so half a matrix is enough; when the file gives both
                // halves, the cell read last wins.
                t.matrice_car[r][c] = t.matrice_car[c][r] = static_cast<std::int16_t>(*value);
            }
        }
    }
    // This must follow the reading of the rows. It cannot tell a 0 written in the file from a
    // weight never given: both become 1.
    for (int i = 'a'; i <= 'i'; ++i)
        for (int j = 'a'; j <= 'i'; ++j)
            if (t.matrice_car[i][j] == 0) t.matrice_car[i][j] = 1;
    return t;
}

namespace {

// Frequency of the first FILTRAGE entry equal to `x`, or -1 when there is none.
std::int64_t look_up(const SuggestionTables& t, std::string_view x) {
    const BucketKey key = CLE_ALPHA_LONGUEUR(x);
    const std::size_t at = t.formes_connues.find(key, x);
    return at == FrequencyTable::npos ? -1 : t.formes_connues.value(key, at);
}

// Keeps the best candidate: only a strictly greater score replaces it, so the first of equals stays.
struct Best {
    std::string form;
    // Starts below 0 so that a known candidate of frequency 0 can still be kept.
    std::int64_t score = -1;
    void offer(std::string_view candidate, std::int64_t s) {
        if (s > score) {
            score = s;
            form.assign(candidate);
        }
    }
};

}  // namespace

LetterSuggestion CHERCHER_CORRECTION_LETTRE(std::string_view mot, const SuggestionTables& t) {
    if (mot.empty()) throw Failure("mot vide");
    const LetterReplacement best = best_letter_replacement(
        t.formes_connues, letter_candidates(t.lettres_accentuees), mot,
        [&](std::int32_t frequency, unsigned char from, unsigned char to) {
            // Widened before the product, which can pass 32 bits: 2000000 times 2000 is
            // 4000000000.
            return static_cast<std::int64_t>(frequency) * t.matrice_car[from][to];
        });
    // Only an exact 0 is raised, so that -1 keeps its meaning of no replacement.
    return {best.mot, best.score == 0 ? 1 : best.score};
}

// The form must not be empty, since step 4 throws on an empty one. All steps run even after a good
// find: a later candidate wins only with a strictly greater score.
LetterSuggestion best_suggestion(std::string_view w, const SuggestionTables& t) {
    const std::size_t n = w.size();
    Best best;
    std::string c;
    // Drops a candidate that is no known form. With frequency 50 and factor 3 over 1 the offer is
    // 150; the product comes before the division, in whole numbers.
    const auto try_candidate = [&](const std::string& candidate, std::int64_t factor_num, std::int64_t factor_den) {
        const std::int64_t f = look_up(t, candidate);
        if (f < 0) return;
        best.offer(candidate, f * factor_num / factor_den);
    };
    // 1. An elided article glued to its noun: "vavion" is "l'avion".
    if (n >= 2 && std::string_view("vutpf").find(w[0]) != std::string_view::npos &&
        std::string_view("aeiouyh\xe9\xea\xee\xf4\xe2").find(w[1]) != std::string_view::npos) {
        // Only the part after the first letter is looked up, so "l'avion" itself need not be a
        // known form. If "avion" has frequency 40, "vavion" offers "l'avion" with 80.
        const std::string_view r = w.substr(1);
        const std::int64_t f = look_up(t, r);
        if (f >= 0) best.offer("l'" + std::string(r), 2 * f);
    }
    // 2. A hyphen inserted.
    for (std::size_t i = 1; i < n; ++i) {
        c = std::string(w.substr(0, i)) + "-" + std::string(w.substr(i));
        try_candidate(c, 3, 1);
    }
    // 3. The substitutions of substi_car.txt.
    for (const std::string& v : GENERER_VARIANTES(w, t.substitutions)) try_candidate(v, 3, 1);
    // 4. One letter replaced.
    if (const LetterSuggestion one = CHERCHER_CORRECTION_LETTRE(w, t); !one.mot.empty())
        best.offer(one.mot, one.score_correction);
    // 5. The separator removed, or the form split at it.
    std::size_t p = w.find('-');
    // A hyphen goes before an apostrophe, which is looked for only when there is no hyphen. Only
    // the first separator found is treated.
    if (p == std::string_view::npos) p = w.find('\'');
    if (p != std::string_view::npos) {
        const std::string_view left = w.substr(0, p);
        const std::string_view right = w.substr(p + 1);
        try_candidate(std::string(left) + std::string(right), 3, 1);
        const std::int64_t fl = look_up(t, left);
        if (fl >= 0) {
            const std::int64_t fr = look_up(t, right);
            // Both halves must be known, and the rarer one sets the score: frequencies 500 and 20
            // give 60. The cap of 1000000 applies before the factor 3, so a split never scores
            // above 3000000.
            if (fr >= 0)
                best.offer(std::string(left) + " " + std::string(right), 3 * std::min<std::int64_t>({1000000, fl, fr}));
        }
    }
    // 6 to 9: a letter added before, after or inside, or one removed; longer forms weigh more.
    const std::int64_t edge_factor = n <= 6 ? 2 : n <= 8 ? 3 : 4;
    std::vector<unsigned char> codes;
    for (int code = 97; code <= 122; ++code) codes.push_back(static_cast<unsigned char>(code));
    // In Windows-1252 these codes hold the accented letters, capitals included, and also the signs
    // × (215) and ÷ (247).
    for (int code = 192; code <= 255; ++code) codes.push_back(static_cast<unsigned char>(code));
    const auto inner_score = [&](std::int64_t f) -> std::int64_t {
        if (n <= 6) return f;
        // Halves go to the even neighbour: frequency 3 gives 4.5 and so 4, frequency 5 gives 7.5
        // and so 8.
        if (n <= 8) return static_cast<std::int64_t>(round_half_even(1.5 * static_cast<double>(f)));
        return 2 * f;
    };
    for (const unsigned char x : codes) {
        c = static_cast<char>(x);
        c += w;
        try_candidate(c, edge_factor, 1);
    }
    for (const unsigned char x : codes) {
        c.assign(w);
        c += static_cast<char>(x);
        try_candidate(c, edge_factor, 1);
    }
    // Only the places between two letters are tried here; both ends had their own loops above,
    // with the higher edge_factor.
    for (const unsigned char x : codes)
        for (std::size_t i = 1; i < n; ++i) {
            c = std::string(w.substr(0, i));
            c += static_cast<char>(x);
            c += w.substr(i);
            const std::int64_t f = look_up(t, c);
            if (f >= 0) best.offer(c, inner_score(f));
        }
    // Starts at 1, so the first letter is never removed, while the last one can be.
    for (std::size_t i = 1; i < n; ++i) {
        c = std::string(w.substr(0, i)) + std::string(w.substr(i + 1));
        const std::int64_t f = look_up(t, c);
        if (f < 0) continue;
        // Losing one of these letters earns the edge factor: with 7 characters and frequency 10
        // the score is 30, where another letter gives 15.
        const bool light = std::string_view("ijltkqy").find(w[i]) != std::string_view::npos;
        best.offer(c, light ? edge_factor * f : inner_score(f));
    }
    return {best.form, best.score};
}

SuggestionCounts suggest_corrections(const FileSystem& files, const SuggestionTables& t, std::string_view dossier,
                                    std::int64_t seuil, CharsetTally* read) {
    const std::string inconnus = std::string(dossier) + "/INCONNUS.txt";
    if (!files.file_exists(inconnus)) throw Failure("fichier absent", inconnus);
    const std::vector<std::string> lines = read_user_lines(files, inconnus, read);
    // Every line is read before the results are written, so that a malformed one leaves them as they were.
    struct Form {
        // Views the text held by `lines`, which must therefore stay alive and unchanged as long as
        // `forms` is used.
        std::string_view w;
        double f;
    };
    std::vector<Form> forms;
    long number = 0;
    for (const std::string& line : lines) {
        ++number;
        const TabPair pair = checked_tab_pair(line, inconnus, number);
        forms.push_back({pair.cle, checked_count_number(pair.valeur, inconnus, number)});
    }
    SuggestionCounts counts;
    std::string suggestions;
    std::string rejets;
    for (const Form& form : forms) {
        // For whole counts the second test means at least seuil: with a seuil of 5, a count of 5
        // passes and 4 does not.
        if (form.w.size() <= 4 || !(form.f > static_cast<double>(seuil) - 1)) continue;
        ++counts.examines;
        const LetterSuggestion best = best_suggestion(form.w, t);
        // A score of 0 still counts as a suggestion; only -1 makes a reject.
        if (best.score_correction > -1) {
            ++counts.suggestions;
            suggestions += form.w;
            suggestions += '\t';
            suggestions += best.mot;
            suggestions += "\r\n";
        } else {
            rejets += form.w;
            rejets += "\r\n";
        }
    }
    // The suggestions and the rejects are one result: they appear together, beside an earlier run's
    // under one suffix.
    const std::string folder(dossier);
    const std::string suffix =
        unused_stamp(files, "", {{folder + "/CORR_SUGGESTIONS", ".txt"}, {folder + "/CORR_REJETS", ".txt"}});
    counts.written = {"CORR_SUGGESTIONS" + suffix + ".txt", "CORR_REJETS" + suffix + ".txt"};
    // Both files are handed over before the single commit, which is what makes them appear as one
    // set.
    ResultFolder result(files, folder);
    result.write(counts.written[0], suggestions);
    result.write(counts.written[1], rejets);
    result.commit();
    return counts;
}

}  // namespace vd
