/*
 * Builds every inflected form of a list of lemmas by cutting letters off the lemma and adding
 * endings taken from the inflection tables. inflect_list parses and checks each line into an
 * InflectorEntry, then hands it to the routine of its category, which appends finished lines to
 * one text or manual lines to another. Failures raised in those routines know no file, so
 * inflect_list catches them and adds the list name and line. The two path functions serve the
 * writing of the result: one finds a free pair of names, the other recognises a pair already in
 * place with the same content.
 */
#include "dictionaries/inflector.h"

#include <algorithm>
#include <array>
#include <optional>

#include "dictionaries/upkeep_texts.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/file_holds.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/stamped_names.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";
// The order must match the array of forms in FLECHIR_ADJECTIF, which is walked with the same
// index.
constexpr std::array<std::string_view, 4> genre_nombre = {"MS", "FS", "MP", "FP"};
// The model of the invariable adjectives: its feminine plural is the lemma itself.
constexpr std::int32_t invariable_adjective_row = 21;
// The model of the verbs in -ayer, whose present has a second form on the next radical (paie, paye).
constexpr std::int32_t double_present_row = 11;

// Fetches model k, numbered from 1, and refuses a number past the table as well as a row left
// unset. Callers deal with 0 and negative numbers beforehand, as manual inflection.
template <class Row>
const Row& model_row(const std::vector<std::optional<Row>>& rows, std::int32_t k, std::string_view table) {
    if (k < 1 || static_cast<std::size_t>(k) > rows.size() || !rows[k - 1])
        throw Failure(std::string("le modèle "_w) + std::to_string(k) + " n'est pas une ligne de " + std::string(table));
    return *rows[k - 1];
}

// The lemma without its last `n` characters.
std::string_view cut(std::string_view lemme, std::int32_t n) {
    // A cut equal to the lemma's length is allowed and leaves an empty string. The check is needed
    // because the subtraction below is unsigned and would wrap round.
    if (static_cast<std::size_t>(n) > lemme.size())
        throw Failure("le lemme " + std::string(lemme) + " a moins de " + std::to_string(n) + std::string(" caractères"_w));
    return lemme.substr(0, lemme.size() - static_cast<std::size_t>(n));
}

// With a cut of 1 and the ending "ux", "cheval" becomes "cheva", then "chevaux".
std::string applied(std::string_view lemme, const InflectionRule& rule) {
    std::string out(cut(lemme, rule.coupe));
    out += rule.finale;
    return out;
}

// The suffix is joined to the category without a separator, so "J" and "MS" give the code "JMS".
void write_line(std::string& out, std::string_view forme, std::string_view lemme, std::string_view categorie,
                std::string_view suffixe) {
    out.append(forme).append(",").append(lemme).append(",").append(categorie).append(suffixe).append(crlf);
}

// The lemma stands in for the form, for the user to correct. No line end is added here;
// inflect_list adds it.
std::string manual_line(const InflectorEntry& e, std::string_view suffixe) {
    std::string line;
    line.append(e.lemme).append(",").append(e.lemme).append(",").append(e.categorie).append(suffixe);
    return line;
}

}  // namespace

// Computes the feminine, the masculine plural and the feminine plural from the lemma, then picks
// the smallest set of lines by comparing them with the lemma.
void FLECHIR_ADJECTIF(const InflectionTables& tables, const InflectorEntry& e, std::string& texte_flechi,
                      std::vector<std::string>& flexions_manuelles) {
    const std::string_view L = e.lemme, C = e.categorie;
    if (e.code_flexion <= 0) {
        for (const std::string_view suffixe : {"MS", "MP", "FS", "FP"}) flexions_manuelles.push_back(manual_line(e, suffixe));
        return;
    }
    const AdjectiveRow& row = model_row(tables.adjectifs, e.code_flexion, "flexion_adj.txt");
    std::string fs;
    // Doubling ignores the cut count of the row: "bon" gains its last letter, then the ending "e",
    // giving "bonne".
    if (row.redoublement_adj) {
        fs = L;
        if (!L.empty()) fs += L.back();
    } else {
        fs = cut(L, row.feminin.coupe);
    }
    fs += row.feminin.finale;
    const std::string mp = applied(L, row.masculin_pluriel);
    // The exception makes the one-line case below possible: any other model adds "s" to the
    // feminine, so its feminine plural cannot equal the lemma when the feminine does.
    const std::string fp = e.code_flexion == invariable_adjective_row ? std::string(L) : fs + "s";

    // The fully invariable case must be tested first, since it also satisfies the two tests after
    // it. A lemma like "gris" then falls under "MX" with two feminine lines, and one like "rapide"
    // under "WS" and "WP".
    if (fs == L && mp == L && fp == L) {
        write_line(texte_flechi, L, L, C, "WX");
    } else if (mp == L) {
        write_line(texte_flechi, L, L, C, "MX");
        write_line(texte_flechi, fs, L, C, "FS");
        write_line(texte_flechi, fp, L, C, "FP");
    } else if (fs == L) {
        write_line(texte_flechi, L, L, C, "WS");
        write_line(texte_flechi, mp, L, C, "WP");
    } else {
        const std::array<std::string_view, 4> forms = {L, fs, mp, fp};
        for (std::size_t i = 0; i < 4; ++i) write_line(texte_flechi, forms[i], L, C, genre_nombre[i]);
    }
}

// The lemma is taken as the singular, so the row supplies just the plural. If the rule changes
// nothing, one "X" line replaces the "S" and "P" lines.
void FLECHIR_SUBSTANTIF(const InflectionTables& tables, const InflectorEntry& e, std::string& texte_flechi,
                        std::vector<std::string>& flexions_manuelles) {
    const std::string_view L = e.lemme, C = e.categorie;
    if (e.code_flexion <= 0) {
        flexions_manuelles.push_back(manual_line(e, "S"));
        flexions_manuelles.push_back(manual_line(e, "P"));
        return;
    }
    const NounRow& row = model_row(tables.substantifs, e.code_flexion, "flexion_subst.txt");
    const std::string pluriel = applied(L, row.pluriel);
    if (pluriel == L) {
        write_line(texte_flechi, L, L, C, "X");
    } else {
        write_line(texte_flechi, L, L, C, "S");
        write_line(texte_flechi, pluriel, L, C, "P");
    }
}

// Builds the radicals first, then joins each to the ending of its person and tense. The digits in
// the row were checked when the table was read, which is why they index the radicals here without
// a test.
void CONJUGUER_VERBE(const InflectionTables& tables, const InflectorEntry& e, std::string& texte_flechi,
                     std::vector<std::string>& flexions_manuelles) {
    const std::string_view L = e.lemme;
    if (e.code_flexion <= 0) {
        flexions_manuelles.push_back(manual_line(e, "F"));
        return;
    }
    const VerbRow& row = model_row(tables.verbes, e.code_flexion, "flexions_code.txt");

    // The radicals, numbered like the cells of the row; radical 1 may copy letters of the part cut away
    // (jett, appell, sèvr).
    std::array<std::string, 8> radicaux;
    // Index 0 stays empty so that the digits of the row, which start at 1, index the array
    // directly.
    for (std::size_t i = 0; i < radicaux.size() - 1; ++i) {
        if (!row.radicaux[i]) continue;
        radicaux[i + 1] = applied(L, *row.radicaux[i]);
    }
    // Runs after the loop because it extends the radical already cut and completed there.
    if (row.radicaux[0] && row.marque_radical != 0) {
        // From the second character of the part cut away.
        const std::size_t from = L.size() - static_cast<std::size_t>(row.radicaux[0]->coupe) + 1;
        // "jeter" with a cut of 4 and the ending "e" starts as "je"; from is 5 - 4 + 1 = 2, the
        // letter "t", and marker 2 adds it twice: "jett". "sevrer" with a cut of 5 and "è" takes
        // two letters from index 2 under marker 3: "sèvr".
        const auto letters = [&](std::size_t count) {
            if (from + count > L.size())
                throw Failure("le lemme " + std::string(L) + " est trop court pour son radical");
            return L.substr(from, count);
        };
        if (row.marque_radical == 1) radicaux[1] += letters(1);
        else if (row.marque_radical == 2) radicaux[1].append(letters(1)).append(letters(1));
        else radicaux[1] += letters(2);
    }
    const auto radical = [&](char digit) -> const std::string& { return radicaux[digit - '0']; };

    std::string code = "V00";
    // Overwrites both digits of the shared code at each call: person 1 of tense 3 is written as
    // "V13". The tense digit is the one used in the output, which differs from the table's tense
    // number from 4 on.
    const auto write = [&](std::string_view forme, std::int32_t personne, char temps) {
        code[1] = static_cast<char>('0' + personne);
        code[2] = temps;
        write_line(texte_flechi, forme, L, "", code);
    };

    // With "_D" this whole block is skipped, and the participles and infinitive below are still
    // written.
    if (!e.infinitif_participe) {
        const std::string futur = radicaux[row.radical_futur] + row.finale_futur;
        std::string forme;
        for (std::int32_t t = 1; t <= 3; ++t) {
            const std::string& personnes = row.personnes_temps[t - 1];
            // The person string sets how many forms exist: with two digits, persons 3 to 6 are
            // left out of that tense.
            for (std::int32_t p = 1; p <= 6 && static_cast<std::size_t>(p) <= personnes.size(); ++p) {
                const char g = personnes[p - 1];
                const std::string& finale = tables.ending(row.groupes_temps[t - 1], t, p);
                forme = radical(g) + finale;
                // Swaps the last three characters for "tes": "disez" becomes "di", then "dites". A
                // form shorter than three characters is replaced entirely.
                if (t == 1 && p == 5 && row.finale_tes) forme = forme.substr(0, forme.size() < 3 ? 0 : forme.size() - 3) + "tes";
                // Takes back the last character of the third person, so an ending "t" that made
                // "rendt" leaves "rend".
                if (t == 1 && p == 3 && row.sans_finale && !forme.empty()) forme.pop_back();
                write(forme, p, static_cast<char>('0' + t));
                if (t != 1) continue;
                // The tense digit 8 is the imperative, drawn from tense 1: its person 2 reuses the
                // form of person 1, while persons 4 and 5 reuse their own. These lines come after
                // the adjustments above so that they carry them too.
                if (p == 1) write(forme, 2, '8');
                if (p == 4 || p == 5) write(forme, p, '8');
                // The persons tested here must stay those that verb_row checks for model 11, where
                // the existence of radical g + 1 is verified. Widening the set here alone could
                // use an empty radical.
                if (e.code_flexion == double_present_row && (p <= 3 || p == 6)) {
                    // If g is '1', the index is 2, so the second form takes radical 2 with the
                    // same ending. It is written in addition to the first form.
                    const std::string seconde = radicaux[g - '0' + 1] + finale;
                    write(seconde, p, '1');
                    if (p == 1) write(seconde, 2, '8');
                }
            }
        }
        // Tenses 4 and 5 of the table are written under digits 5 and 6, because digit 4 belongs to
        // the future written below.
        for (std::int32_t t = 4; t <= 5; ++t) {
            const std::string& personnes = row.personnes_temps[t - 1];
            for (std::int32_t p = 1; p <= 6 && static_cast<std::size_t>(p) <= personnes.size(); ++p)
                write(radical(personnes[p - 1]) + tables.ending(row.groupes_temps[t - 1], t, p), p,
                      static_cast<char>('0' + t + 1));
        }
        // The future stem takes the endings of tense 6 under digit 4, then those of tense 2 under
        // digit 7. All six persons are written, as no person string governs them. The group has no
        // effect on the result, since the table reader gives all groups the same endings in these
        // two tenses.
        for (std::int32_t p = 1; p <= 6; ++p) write(futur + tables.ending(row.groupes_temps[0], 6, p), p, '4');
        for (std::int32_t p = 1; p <= 6; ++p) write(futur + tables.ending(row.groupes_temps[0], 2, p), p, '7');
    }

    if (row.participe_passe_radical != 0) {
        const std::string participe = radicaux[row.participe_passe_radical] + row.participe_passe_finale;
        // A participle already ending in "s", such as "mis", has one masculine line for both
        // numbers; otherwise the plural and the singular are written apart.
        if (!participe.ends_with('s')) {
            write_line(texte_flechi, participe + "s", L, "", "VYMP");
            // The accent of "dû" belongs to the masculine singular alone, so it is set here and
            // not in the participle from which the other three forms are made.
            write_line(texte_flechi, L == "devoir" ? "dû"_w : std::string_view(participe), L, "",
                       "VYMS");
        } else {
            write_line(texte_flechi, participe, L, "", "VYMX");
        }
        write_line(texte_flechi, participe + "e", L, "", "VYFS");
        write_line(texte_flechi, participe + "es", L, "", "VYFP");
    }
    if (row.participe_present != 0) write_line(texte_flechi, radicaux[row.participe_present] + "ant", L, "", "VX");
    // Written for every verb with a model, even one whose row has neither participle.
    write_line(texte_flechi, L, L, "", "VF");
}

// Both names go to unused_stamp in one call so that they share a suffix; separate calls could give
// the pair two different ones. A path shorter than four characters gives an empty base.
InflectorPaths unused_inflector_paths(const FileSystem& files, std::string_view list_path) {
    const std::string base(list_path.substr(0, list_path.size() < 4 ? 0 : list_path.size() - 4));
    const std::string flex = base + "_FLEX";
    const std::string flexma = base + "_FLEXMA";
    const std::string suffix = unused_stamp(files, "", {{flex, ".txt"}, {flexma, ".txt"}});
    return {flex + suffix + ".txt", flexma + suffix + ".txt"};
}

// Works back from each completed file to the suffix of its pair, rebuilds both names, and compares
// both contents with this run's output. Either file of the pair is enough to find it.
std::optional<InflectorPaths> completed_inflector_pair(const FileSystem& files, std::string_view list_path,
                                                       const std::vector<std::string>& completed,
                                                       const InflectorOutput& out) {
    const std::string_view folder = folder_of(list_path);
    const std::string_view list_name = name_of(list_path);
    const std::string base(list_name.substr(0, list_name.size() < 4 ? 0 : list_name.size() - 4));
    for (const std::string& path : completed) {
        if (!same_name(folder_of(path), folder)) continue;
        // "<base>_FLEX<suffix>.txt" or "<base>_FLEXMA<suffix>.txt": the suffix the pair shares.
        std::string_view name = name_of(path);
        // The 5 is the length of "_FLEX". Comparing before removing the prefix ensures that the
        // name is long enough for the removal.
        if (!same_name(name.substr(0, base.size() + 5), base + "_FLEX")) continue;
        name.remove_prefix(base.size() + 5);
        // For a list "mots.txt", "mots_FLEXMA_2.txt" leaves "_2.txt" here, just as
        // "mots_FLEX_2.txt" does, so both lead to the suffix "_2".
        if (same_name(name.substr(0, 2), "MA")) name.remove_prefix(2);
        if (name.size() < 4 || !same_name(name.substr(name.size() - 4), ".txt")) continue;
        const std::string suffix(name.substr(0, name.size() - 4));
        const std::string pair_base = std::string(folder) + "/" + base;
        InflectorPaths pair{pair_base + "_FLEX" + suffix + ".txt", pair_base + "_FLEXMA" + suffix + ".txt"};
        // Both contents must match; a pair that differs is passed over and the next completed path
        // is tried.
        if (file_holds(files, pair.flex, out.flex) && file_holds(files, pair.flexma, out.flexma)) return pair;
    }
    return std::nullopt;
}

// Handles the list in order and stops at the first bad line by throwing, so the caller gets either
// the complete output or none.
InflectorOutput inflect_list(const InflectionTables& tables, std::string_view list, std::string_view list_name) {
    InflectorOutput out;
    std::vector<std::string> flexions_manuelles;
    std::string texte_flechi;
    std::vector<std::string_view> lines;
    split_lines(list, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        // The line number counts empty lines too, since they are skipped by the loop and not
        // removed from the list.
        const auto fail = [&](const std::string& what) { throw Failure(what, std::string(list_name), static_cast<long>(i + 1)); };

        InflectorEntry e;
        std::string_view entree = line, nombre;
        // Without a pair the whole line is the entry and the number stays empty, which leaves the
        // model at 0: manual inflection for the modelled categories.
        if (const std::optional<TabPair> pair = split_tab_pair(line)) {
            entree = pair->cle;
            nombre = pair->valeur;
        }
        // "12_D" becomes the number "12" with the flag set, and whatever follows "_D" is dropped.
        // The mark must be removed before the number is parsed. CONJUGUER_VERBE is the one routine
        // that reads the flag.
        if (const std::size_t d = nombre.find("_D"); d != std::string_view::npos) {
            e.infinitif_participe = true;
            nombre = nombre.substr(0, d);
        }
        // "lemma,category" is cut as a dictionary line is, at its first comma.
        const std::optional<DictionaryLine> parts = parse_dictionary_line(entree);
        if (!parts) fail("ligne sans virgule");
        e.lemme = parts->forme;
        e.categorie = parts->analyses;
        // The contribution lines made of it would be refused by every integration, one by one: the
        // list line is refused here, as the dictionary refuses its form and analyses.
        if (const DictionaryFault fault = form_fault(e.lemme); fault != DictionaryFault::none)
            fail(std::string(fault_message(fault)));
        if (!tag_can_carry(e.categorie)) fail(std::string(fault_message(DictionaryFault::sign_in_analysis)));

        // For other categories the number is not even parsed, and the entry gives a single line
        // with the lemma as its own form.
        const bool modelled = e.categorie == "R" || e.categorie == "J" || e.categorie == "V" || e.categorie.starts_with('S');
        if (modelled && !nombre.empty()) {
            // A missing number is manual inflection; a number that is not one names no model.
            const auto n = parse_whole(nombre);
            if (!n) fail(std::string("numéro de modèle invalide : "_w) + std::string(nombre));
            // Clamping prevents a large value from wrapping in the narrower type. It keeps the
            // outcome: anything negative remains manual, and 1000 is beyond the 100 rows a table
            // may hold, so model_row still refuses it.
            e.code_flexion = static_cast<std::int32_t>(std::clamp<long long>(*n, -1, 1000));
        }

        // The buffer is reused from line to line, so it must be emptied or the earlier entries
        // would be written again.
        texte_flechi.clear();
        try {
            if (e.categorie == "R" || e.categorie == "J") FLECHIR_ADJECTIF(tables, e, texte_flechi, flexions_manuelles);
            else if (e.categorie == "V") CONJUGUER_VERBE(tables, e, texte_flechi, flexions_manuelles);
            else if (e.categorie.starts_with('S')) FLECHIR_SUBSTANTIF(tables, e, texte_flechi, flexions_manuelles);
            else write_line(texte_flechi, e.lemme, e.lemme, e.categorie, "");
        } catch (const Failure& f) {
            // Rethrows the same message with the list name and line, which the routines above do
            // not know.
            fail(f.what_failed());
        }
        out.flex += texte_flechi;
    }
    // Manual lines are gathered across the whole list and receive their line ends here, in the
    // order of the entries.
    for (const std::string& line : flexions_manuelles) out.flexma.append(line).append(crlf);
    return out;
}

}  // namespace vd
