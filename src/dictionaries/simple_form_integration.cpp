/*
 * Takes a text of proposed entries into the dictionary held in the resource folder and reports
 * what became of them. The bucket files are loaded into memory, each contribution is encoded,
 * checked and merged there, and the buckets are turned back into texts. Those texts are staged
 * together with the remarks in one commit, under a stamp chosen beforehand. Remarks and refused
 * lines build up in two separate strings that pass through the whole run.
 */
#include "dictionaries/simple_form_integration.h"

#include <array>
#include <vector>

#include "dictionaries/contribution.h"
#include "dictionaries/dictionary_backup.h"
#include "dictionaries/dictionary_rewrite.h"
#include "dictionaries/merge.h"
#include "dictionaries/upkeep_texts.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/dictionary_set.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/list_run.h"
#include "toolkit/stamped_names.h"

namespace vd {

namespace {

constexpr std::string_view tab = "\t";

// Writes the rule remarks of a merge first, one line per code, then the line for its outcome. `r`
// must come from the merge of this same `c`, since its remarks are printed beside the dictionary
// line of `c`.
void write_outcome(std::string& remarks, std::string_view line, const BucketKey& key,
                   const EncodedContribution& c, const MergeResult& r) {
    for (std::string_view code : r.remarks) {
        remarks += line;
        remarks += tab;
        remarks += "2JR";
        if (code != "2JR") remarks += code;
        remarks += tab;
        remarks += c.ligne_dico;
        remarks += "\r\n";
    }
    switch (r.outcome) {
        case MergeOutcome::identical:
            append_line(remarks, line, "DEJA REPERTORIEE : IDENTIQUE");
            break;
        case MergeOutcome::new_interpretation:
            append_line(remarks, line, "DEJA REPERTORIEE : INTERPRETATION NOUVELLE");
            break;
        case MergeOutcome::existing_interpretation:
            // When a rule that covers the contribution has already left its remark above, a second
            // line would only repeat the outcome.
            if (!r.reported) append_line(remarks, line, "DEJA REPERTORIEE : INTERPRETATION EXISTANTE");
            break;
        // An absent form gives two lines: the bucket's length and letter classes with the new
        // dictionary line, then the contribution with its verdict.
        case MergeOutcome::absent:
            remarks += std::to_string(key.classe_longueur);
            remarks += ' ';
            remarks += std::to_string(key.classe_lettre);
            remarks += ' ';
            remarks += c.ligne_dico;
            remarks += "\r\n";
            append_line(remarks, line, "ENTREE TOTALEMENT ABSENTE");
            break;
        case MergeOutcome::unreadable_line: {
            std::string what = "LIGNE DU DICTIONNAIRE ILLISIBLE : ";
            what += r.unreadable;
            append_line(remarks, line, what);
            break;
        }
    }
}

}  // namespace

// Each non-empty line passes three gates before the merge: it must encode, its form must belong to
// a bucket that has a file, and the dictionary line made from it must be accepted. The first two
// report to `remarks`, the third to `refused`. Merges take effect at once, so a later contribution
// sees what an earlier one added.
IntegrationCounts integrate_contributions(std::string_view contributions, SimpleFormDictionary& dico,
                                          std::string& remarks, std::string& refused) {
    IntegrationCounts counts;
    std::vector<std::string_view> lines;
    split_lines(contributions, lines);
    EncodedContribution c;
    MergeResult result;
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        // Counted before the gates, so malformed and refused lines are part of the total.
        ++counts.compteur_lignes;
        if (!CODER_APPORT(line, c)) {
            append_line(remarks, line, "LIGNE MAL FORMEE : MOINS DE DEUX VIRGULES");
            continue;
        }
        const BucketKey key = CLE_ALPHA_LONGUEUR(c.forme);
        // No bucket file holds a form of letter class 0 (or the empty form): kept in memory it would be
        // counted as added and then lost when the files are written.
        if (key.classe_lettre == 0 || key.classe_longueur == 0) {
            append_line(remarks, line, "FORME SANS FICHIER DE SEAU : NON INTEGREE");
            continue;
        }
        // Checked before the merge: a faulty analysis merged into the form's line would spoil it whole.
        if (!accept_dictionary_line(c.ligne_dico, line, refused)) continue;
        FUSIONNER_APPORT(dico, key, c, ParticipleRule::joined, result);
        write_outcome(remarks, line, key, c, result);
        // A new form counts as an entry and as an interpretation, a new reading of a known form as
        // an interpretation only. Two absent forms, one new reading and one identical line give 2
        // entries, 3 interpretations and 4 lines.
        if (result.outcome == MergeOutcome::absent) {
            ++counts.entrees_ajoutees;
            ++counts.nb_interpretations;
        } else if (result.outcome == MergeOutcome::new_interpretation) {
            ++counts.nb_interpretations;
        }
    }
    return counts;
}

IntegrationCounts integrate_into_resource_dictionary(const FileSystem& files, std::string_view kelmo_res,
                                                     std::string_view texte_horodatage,
                                                     std::string_view contributions, DictionaryWritten& written) {
    DictionarySet set(files, std::string(kelmo_res));
    const std::string sorven = resource_file(kelmo_res, resource_paths::simple_forms);
    const std::string dico_folder = resource_file(kelmo_res, resource_paths::dictionaries);
    // Kept until the commit, which receives the old texts beside the new ones.
    const BucketTexts old = read_bucket_folder(files, sorven);
    // The backup and the remarks of a run share its stamp; a run of the same second took it already:
    // this one goes beside it, never over it.
    const std::string remarks_before = path_in(dico_folder, "apports_remarques_");
    // Both names must be free for the same stamp: the dictionary folder followed by "_" and the
    // stamp, and the remarks file with its ".txt".
    const std::string stamp = unused_stamp(files, texte_horodatage, {{sorven + "_", ""}, {remarks_before, ".txt"}});

    SimpleFormDictionary dico;
    std::size_t i = 0;
    // `old` is matched to the keys by position alone, so it must follow the order of
    // file_buckets(). The loop that fills `texts` uses that order again.
    for (const BucketKey key : file_buckets()) dico.append_file_text(key, old[i++]);
    std::string remarks, refused;
    const IntegrationCounts counts = integrate_contributions(contributions, dico, remarks, refused);
    BucketTexts texts;
    texts.reserve(nb_bucket_files);
    for (const BucketKey key : file_buckets()) texts.push_back(dico.bucket_text(key));
    // The lines now live in `texts`, so the second copy in memory is released before the rewrite.
    dico.clear();
    // Works on whole buckets, so lines that were in the dictionary before this run can be taken
    // out too. They join the contributions already refused in `refused`, which is why the records
    // are filled only afterwards.
    take_out_refused_dictionary_lines(texts, refused);

    // The remarks are the report of the run, written with every rewrite, and without one when they say
    // something; contributions that neither change the dictionary nor draw a remark write nothing.
    RunRecords records(dico_folder);
    records.add_refused(refused);
    set.commit([&](FileSetCommit& s) {
        // `written` is assigned first because the test below reads its `changed` flag and the
        // remarks file is added to its names.
        written = stage_dictionary_rewrite(s, files, sorven, stamp, old, texts, records);
        if (!written.changed && remarks.empty()) return;
        const std::string remarks_path = remarks_before + stamp + ".txt";
        s.stage(remarks_path, remarks);
        written.names.emplace_back(name_of(remarks_path));
    });
    // Comes after the commit and does not depend on whether the dictionary changed; an exception
    // from the commit leaves the folder uncreated.
    const std::string accents = resource_file(kelmo_res, resource_paths::accent_corrections);
    if (!files.folder_exists(accents)) files.create_folder(accents);
    return counts;
}

// Gives the counts in the order entries added, interpretations, lines read. The last one includes
// lines that were not integrated, so it can exceed the other two.
std::string integration_counts_line(const IntegrationCounts& counts) {
    std::string line = count_text(counts.entrees_ajoutees, "ajout, avec ", "ajouts, avec ");
    append_count(line, counts.nb_interpretations, "interprétation, à partir de "_w, "interprétations, à partir de "_w);
    line += std::to_string(counts.compteur_lignes);
    line += "propositions";
    return line;
}

}  // namespace vd
