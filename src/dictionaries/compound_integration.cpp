#include "dictionaries/compound_integration.h"

#include <vector>

#include "dictionaries/dictionary_rewrite.h"
#include "dictionaries/upkeep_texts.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/dictionary_set.h"
#include "toolkit/count_texts.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/known_forms.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"

namespace vd {

namespace {

struct NewSequence {
    std::string_view raw;  // the line as read
    std::string line;      // sequence and analysis, lemma joined
    CompoundHalf half = CompoundHalf::none;
    std::int32_t n = 0;
    std::int32_t c = 0;
};

std::vector<NewSequence> read_new_sequences(std::string_view path, std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::vector<NewSequence> sequences;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view raw = lines[i];
        if (raw.empty()) continue;
        const long number = static_cast<long>(i + 1);
        const NewSequenceLine read = read_new_sequence_line(raw, path, number);
        NewSequence s{raw, {}, read.half, read.n, read.c};
        if (!JOINDRE_LEMME_COMPOSE(read.ligne, s.line)) throw_compound_analysis_without_dot(path, number);
        sequences.push_back(std::move(s));
    }
    return sequences;
}

// Loads both halves into `tables` (namb then amb for each bucket, as the backup is made) and keeps the
// normalised text of each bucket file for the backup: the text before a line's first TAB, its lemma
// joined, empty lines dropped. A line that the compound loader refuses goes into the backup, and into
// `refused` in place of the tables: it is not written back.
struct LoadedHalves {
    std::vector<std::string> backup_texts;  // namb, amb, namb, amb ... in bucket order
    std::vector<std::string> file_texts;    // the bucket files as read, in the same order
    std::int64_t amb = 0;
    std::int64_t namb = 0;
};

LoadedHalves load_halves(const FileSystem& files, std::string_view comp, CompoundTables& tables, std::string& refused) {

    LoadedHalves loaded;
    std::vector<std::string_view> lines;
    std::string joined;
    for (const auto [n, c] : compound_buckets()) {
        for (const CompoundHalf half : {CompoundHalf::namb, CompoundHalf::amb}) {
            const std::string path = compound_bucket_path(compound_half_folder(comp, half), n, c);
            const std::string& text = loaded.file_texts.emplace_back(files.read_file(path));
            split_lines(text, lines);
            std::string& backup = loaded.backup_texts.emplace_back();
            long number = 0;
            for (std::string_view line : lines) {
                ++number;
                if (line.empty()) continue;
                const std::string_view compound = before_tab(line);
                checked_compound_line(compound, path, number);
                if (!JOINDRE_LEMME_COMPOSE(compound, joined)) throw_compound_analysis_without_dot(path, number);
                backup += joined;
                backup += "\r\n";
                if (!accept_compound_line(joined, refused)) continue;
                tables.append(half, n, c, joined);
                ++(half == CompoundHalf::amb ? loaded.amb : loaded.namb);
            }
        }
    }
    return loaded;
}

std::string_view rejection_reason(const NewSequence& s) {
    if (s.half == CompoundHalf::none) return "CODE 0 : NI AMBIGU NI NON AMBIGU";
    if (s.n < min_compound_words) return "MOINS DE DEUX MOTS";
    return "INITIALE SANS FICHIER DE SEAU";
}

// The words of the sequences written, in the order of the bucket files, each once, that are not forms of
// the simple-form dictionary.
void collect_components(std::string_view entry, KnownForms& formes_connues, CountingTable& composants) {
    std::string_view sequence = compound_sequence(entry);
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

CompoundIntegrationResult integrate_compounds(const FileSystem& files, std::string_view kelmo_res,
                                              std::string_view texte_horodatage, std::string_view sequences_path,
                                              std::string_view sequences, CompoundTables& composes) {
    const std::vector<NewSequence> new_lines = read_new_sequences(sequences_path, sequences);

    DictionarySet set(files, std::string(kelmo_res));
    KnownForms formes_connues;
    CHARGER_DICO_FORMES_SIMPLES(files, kelmo_res, formes_connues);

    const std::string comp = resource_file(kelmo_res, resource_paths::compounds);
    CompoundTables tables;
    std::string refused;
    LoadedHalves loaded = load_halves(files, comp, tables, refused);

    CompoundIntegrationResult result;
    CompoundIntegrationCounts& counts = result.counts;
    counts.chargees_amb = loaded.amb;
    counts.chargees_namb = loaded.namb;

    // Integrate in memory; only the lines that no bucket file can hold are set apart.
    std::string rejected;
    for (const NewSequence& s : new_lines) {
        if (!accept_compound_line(s.line, refused)) continue;
        if (tables.holds(CompoundHalf::amb, s.n, s.c, s.line) || tables.holds(CompoundHalf::namb, s.n, s.c, s.line))
            continue;
        if (s.half == CompoundHalf::none || s.n < min_compound_words || s.c == 0) {
            rejected += s.raw;
            rejected += '\t';
            rejected += rejection_reason(s);
            rejected += "\r\n";
            ++counts.rejetees;
            continue;
        }
        tables.insert_sorted(s.half, s.n, s.c, s.line);
        ++(s.half == CompoundHalf::amb ? counts.apports_amb : counts.apports_namb);
    }

    // The halves as written, in the order the files were read (namb, amb for each bucket), and the words
    // of their sequences that are no simple form.
    std::vector<std::string> texts;
    CountingTable composants;
    for (const auto [n, c] : compound_buckets())
        for (const CompoundHalf half : {CompoundHalf::namb, CompoundHalf::amb}) {
            std::string& text = texts.emplace_back();
            for (const std::string& entry : tables.entries(half, n, c)) {
                text += entry;
                text += "\r\n";
            }
        }
    for (const CompoundHalf half : {CompoundHalf::amb, CompoundHalf::namb})
        for (const auto [n, c] : compound_buckets())
            for (const std::string& entry : tables.entries(half, n, c))
                collect_components(entry, formes_connues, composants);
    std::string components;
    for (const auto [length, letter] : file_buckets())
        for (const std::string& word : composants.keys({length, letter})) {
            components += word;
            components += "\r\n";
        }

    // A run that adds nothing to halves already as it would write them rewrites nothing and keeps no
    // backup. Otherwise the halves, their backup in svg/amb_<stamp> and svg/namb_<stamp> (one stamp, "_2"
    // ... beside an earlier one), the records of the run and the components change as one set.
    RunRecords records(comp);
    records.add("apports_rejetés.txt"_w, rejected);
    records.add_refused(refused);
    result.dictionary = {comp, {}, texts != loaded.file_texts};
    const std::string svg = path_in(comp, "svg");
    const std::string svg_amb = path_in(svg, "amb_");
    const std::string svg_namb = path_in(svg, "namb_");
    set.commit([&](FileSetCommit& s) {
        if (result.dictionary.changed) {
            const std::string stamp = unused_stamp(files, texte_horodatage, {{svg_namb, ""}, {svg_amb, ""}});
            std::size_t i = 0;
            for (const auto [n, c] : compound_buckets()) {
                for (const CompoundHalf half : {CompoundHalf::namb, CompoundHalf::amb}) {
                    const std::string folder = compound_half_folder(comp, half);
                    s.stage(compound_bucket_path((half == CompoundHalf::amb ? svg_amb : svg_namb) + stamp, n, c),
                            loaded.backup_texts[i]);
                    s.stage(compound_bucket_path(folder, n, c), texts[i]);
                    ++i;
                }
            }
            result.dictionary.names = {"amb", "namb", "svg/amb_" + stamp, "svg/namb_" + stamp};
        }
        if (result.dictionary.changed || records.news(files))
            for (const std::string& name : records.stage(s, files, result.dictionary.changed))
                result.dictionary.names.push_back(name);
        result.components = stage_list_rewrite(s, files, resource_file(kelmo_res, resource_paths::compound_members),
                                               texte_horodatage, components);
    });

    composes = std::move(tables);
    return result;
}

std::string compound_integration_written(const FileSystem& files, std::string_view kelmo_res,
                                         const CompoundIntegrationResult& result) {
    const std::string list_text =
        result.components.empty()
            ? std::string()
            : written_in_folder(files, resource_file(kelmo_res, resource_paths::utilities), result.components);
    const DictionaryWritten& d = result.dictionary;
    // A dictionary left as it was, whose list of components changed (the simple forms did): the list
    // alone is named as written.
    if (!d.changed && d.names.empty() && !list_text.empty())
        return std::string("Le dictionnaire des composés n'a pas changé.\r\n"_w) + list_text;
    std::string text = written_text(files, d, "Le dictionnaire des composés n'a pas changé"_w);
    if (!list_text.empty()) text += "\r\n" + list_text;
    return text;
}

std::string compound_report_amb(const CompoundIntegrationCounts& counts) {
    return count_text(counts.chargees_amb + counts.apports_amb, "ambigu dont ", "ambigus dont ") +
           count_text(counts.apports_amb, "apport", "apports");
}

std::string compound_report_namb(const CompoundIntegrationCounts& counts) {
    return count_text(counts.chargees_namb + counts.apports_namb, "non-ambigu dont ", "non-ambigus dont ") +
           count_text(counts.apports_namb, "apport", "apports");
}

}  // namespace vd
