#include "dictionaries/compound_integration.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/known_forms.h"
#include "toolkit/resource_loaders.h"

namespace vd {

namespace {

struct NewSequence {
    std::string_view raw;  // the line as read
    std::string line;      // sequence and analysis, lemma joined
    std::int32_t half = 0;
    std::int32_t n = 0;
    std::int32_t c = 0;
};

[[noreturn]] void fail(std::string_view what, std::string_view path, long line) {
    throw Failure(std::string(what), std::string(path), line);
}

std::string_view half_folder(CompoundHalf half) { return half == CompoundHalf::amb ? "amb/" : "namb/"; }

// A whole number from 0 to 2 written in decimal digits; -1 for anything else.
std::int32_t read_code(std::string_view code) {
    if (code.empty()) return -1;
    std::int64_t value = 0;
    for (char ch : code) {
        if (ch < '0' || ch > '9') return -1;
        value = value * 10 + (ch - '0');
        if (value > 2) return -1;
    }
    return static_cast<std::int32_t>(value);
}

std::vector<NewSequence> read_new_sequences(std::string_view path, std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::vector<NewSequence> sequences;
    std::string joined;
    long number = 0;
    for (std::string_view raw : lines) {
        ++number;
        if (raw.empty()) continue;
        if (!JOINDRE_LEMME_COMPOSE(raw, joined))
            fail("ligne mal formée : pas de \".\" après la dernière virgule"_w, path, number);
        const std::size_t tab = joined.find('\t');
        if (tab == std::string::npos) fail("ligne mal formée : pas de tabulation"_w, path, number);
        NewSequence s;
        s.raw = raw;
        s.line.assign(joined, 0, tab);
        if (s.line.find(',') == std::string::npos)
            fail("ligne mal formée : pas de virgule"_w, path, number);
        s.half = read_code(std::string_view(joined).substr(tab + 1));
        if (s.half < 0) fail("code de séquence autre que 0, 1 ou 2"_w, path, number);
        s.n = compound_word_count(s.line);
        if (s.n > max_compound_words) fail("séquence de plus de huit mots"_w, path, number);
        s.c = CLE_ALPHA_LONGUEUR(s.line).classe_lettre;
        sequences.push_back(std::move(s));
    }
    return sequences;
}

// Loads both halves into `tables` (namb then amb for each bucket, as the backup is made) and keeps the
// normalised text of each bucket file for the backup: the text before a line's first TAB, its lemma
// joined, empty lines dropped.
struct LoadedHalves {
    std::vector<std::string> backup_texts;  // namb, amb, namb, amb ... in bucket order
    std::int64_t amb = 0;
    std::int64_t namb = 0;
};

LoadedHalves load_halves(const FileSystem& files, std::string_view comp, CompoundTables& tables) {
    LoadedHalves loaded;
    std::vector<std::string_view> lines;
    std::string joined;
    for_each_compound_bucket([&](std::int32_t n, std::int32_t c) {
        for (const CompoundHalf half : {CompoundHalf::namb, CompoundHalf::amb}) {
            std::string path(comp);
            path += half_folder(half);
            path += compound_bucket_name(n, c);
            const std::string text = files.read_file(path);
            split_lines(text, lines);
            std::string& backup = loaded.backup_texts.emplace_back();
            long number = 0;
            for (std::string_view line : lines) {
                ++number;
                if (line.empty()) continue;
                const std::string_view before_tab = line.substr(0, line.find('\t'));
                if (!JOINDRE_LEMME_COMPOSE(before_tab, joined) || joined.find(',') == std::string::npos)
                    fail("ligne de composé mal formée"_w, path, number);
                tables.append(half, n, c, joined);
                backup += joined;
                backup += "\r\n";
                ++(half == CompoundHalf::amb ? loaded.amb : loaded.namb);
            }
        }
    });
    return loaded;
}

std::string_view rejection_reason(const NewSequence& s) {
    if (s.half == 0) return "CODE 0 : NI AMBIGU NI NON AMBIGU";
    if (s.n < min_compound_words) return "MOINS DE DEUX MOTS";
    return "INITIALE SANS FICHIER DE SEAU";
}

// The words of the sequences written, in the order of the bucket files, each once, that are not forms of
// the simple-form dictionary.
void collect_components(std::string_view entry, KnownForms& formes_connues, CountingTable& composants) {
    std::string_view sequence = entry.substr(0, entry.find(','));
    while (true) {
        const std::size_t blank = sequence.find(' ');
        const std::string_view word = sequence.substr(0, blank);
        const BucketKey key = CLE_ALPHA_LONGUEUR(word);
        if (!AJOUTER_FORME(formes_connues, key, word)) AJOUTER_AU_LEXIQUE(composants, key, word, "");
        if (blank == std::string_view::npos) break;
        sequence.remove_prefix(blank + 1);
    }
}

}  // namespace

CompoundIntegrationCounts integrate_compounds(const FileSystem& files, std::string_view kelmo_res,
                                              std::string_view sequences_path, std::string_view sequences,
                                              CompoundTables& composes) {
    const std::vector<NewSequence> new_lines = read_new_sequences(sequences_path, sequences);

    KnownForms formes_connues;
    CHARGER_DICO_FORMES_SIMPLES(files, kelmo_res, formes_connues);

    std::string comp(kelmo_res);
    comp += "/dico/comp/";
    CompoundTables tables;
    LoadedHalves loaded = load_halves(files, comp, tables);

    CompoundIntegrationCounts counts;
    counts.chargees_amb = loaded.amb;
    counts.chargees_namb = loaded.namb;

    // Integrate in memory; only the lines that no bucket file can hold are set apart.
    std::string rejected;
    for (const NewSequence& s : new_lines) {
        if (tables.holds(CompoundHalf::amb, s.n, s.c, s.line) || tables.holds(CompoundHalf::namb, s.n, s.c, s.line))
            continue;
        if (s.half == 0 || s.n < min_compound_words || s.c == 0) {
            rejected += s.raw;
            rejected += '\t';
            rejected += rejection_reason(s);
            rejected += "\r\n";
            ++counts.rejetees;
            continue;
        }
        tables.insert_sorted(static_cast<CompoundHalf>(s.half), s.n, s.c, s.line);
        ++(s.half == 1 ? counts.apports_amb : counts.apports_namb);
    }

    files.write_file(comp + std::string("apports_rejetés.txt"_w), rejected);
    const std::string svg = comp + "svg/";
    files.create_folder(svg + "namb");
    files.create_folder(svg + "amb");
    std::size_t i = 0;
    for_each_compound_bucket([&](std::int32_t n, std::int32_t c) {
        const std::string name = compound_bucket_name(n, c);
        files.write_file(svg + "namb/" + name, loaded.backup_texts[i++]);
        files.write_file(svg + "amb/" + name, loaded.backup_texts[i++]);
    });
    loaded.backup_texts.clear();

    CountingTable composants;
    std::string text;
    for (const CompoundHalf half : {CompoundHalf::amb, CompoundHalf::namb}) {
        for_each_compound_bucket([&](std::int32_t n, std::int32_t c) {
            text.clear();
            for (const std::string& entry : tables.entries(half, n, c)) {
                text += entry;
                text += "\r\n";
                collect_components(entry, formes_connues, composants);
            }
            files.write_file(comp + std::string(half_folder(half)) + compound_bucket_name(n, c), text);
        });
    }

    text.clear();
    for (std::int32_t length = 1; length <= 15; ++length)
        for (std::int32_t letter = 1; letter <= 20; ++letter)
            for (const std::string& word : composants.keys({length, letter})) {
                text += word;
                text += "\r\n";
            }
    files.write_file(std::string(kelmo_res) + "/utilitaires/COMPOSANTS.txt", text);

    composes = std::move(tables);
    return counts;
}

std::string compound_report_amb(const CompoundIntegrationCounts& counts) {
    return std::to_string(counts.chargees_amb + counts.apports_amb) + " ambigus dont " +
           std::to_string(counts.apports_amb) + " apports";
}

std::string compound_report_namb(const CompoundIntegrationCounts& counts) {
    return std::to_string(counts.chargees_namb + counts.apports_namb) + " non-ambigus dont " +
           std::to_string(counts.apports_namb) + " apports";
}

}  // namespace vd
