/*
 * Loads the existing bucket lines into a table, merges the contributions one by one, then writes
 * every bucket back out as text. A contribution passes three gates before the merge: its format,
 * the existence of a bucket file for its form, and the loader's acceptance of its encoded line. A
 * failed gate leaves a trace in the remarks or the refused lines, and the run goes on. Later
 * contributions are merged into a table that already holds the earlier ones.
 */
#include "dictionaries/corpus_dictionary.h"

#include <vector>

#include "dictionaries/contribution.h"
#include "dictionaries/merge.h"
#include "dictionaries/simple_form_dictionary.h"
#include "dictionaries/upkeep_texts.h"
#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"

namespace vd {

CorpusDictionaryResult build_corpus_dictionary(const BucketTexts& dico, std::string_view contributions) {
    SimpleFormDictionary table;
    std::vector<std::string_view> lines;
    // An empty vector stands for a new dictionary; at() would throw on it.
    if (!dico.empty())
        for (const BucketKey key : file_buckets()) {
            split_lines(dico.at(bucket_file_index(key)), lines);
            for (std::string_view line : lines) table.append(key, line);
        }

    CorpusDictionaryResult result;
    IntegrationCounts& counts = result.counts;
    std::string& remarks = result.remarks;
    split_lines(contributions, lines);
    EncodedContribution c;
    MergeResult merged;
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        // Counts every non-empty line, those turned away below included.
        ++counts.compteur_lignes;
        if (!CODER_APPORT(line, c, PsCodes::whole)) {
            append_line(remarks, line, "LIGNE MAL FORMEE : MOINS DE DEUX VIRGULES");
            continue;
        }
        const BucketKey key = CLE_ALPHA_LONGUEUR(c.forme);
        if (!has_bucket_file(key)) {
            append_line(remarks, line, "FORME SANS FICHIER DE SEAU : NON INTEGREE");
            continue;
        }
        if (!accept_dictionary_line(c.ligne_dico, line, result.lignes_refusees)) continue;
        FUSIONNER_APPORT(table, key, c, ParticipleRule::apart, merged);
        for (std::string_view code : merged.remarks) {
            // Any code beginning with "SW" arrives here, since the category is its first two
            // letters.
            if (c.categorie == "SW") {
                std::string tagged = "2JR";
                tagged += code;
                remarks += line;
                remarks += '\t';
                append_line(remarks, tagged, c.ligne_dico);
            } else {
                append_line(remarks, code, c.ligne_dico);
            }
        }
        // A new form counts as an entry and as an interpretation, a new reading only as the
        // latter: a form added and then given a second reading leaves the counts at 1 and 2.
        switch (merged.outcome) {
            case MergeOutcome::absent:
                ++counts.entrees_ajoutees;
                ++counts.nb_interpretations;
                break;
            case MergeOutcome::new_interpretation:
                ++counts.nb_interpretations;
                break;
            case MergeOutcome::unreadable_line: {
                std::string what = "LIGNE DU DICTIONNAIRE ILLISIBLE : ";
                what += merged.unreadable;
                append_line(remarks, line, what);
                break;
            }
            default:
                break;
        }
    }
    result.buckets.reserve(nb_bucket_files);
    for (const BucketKey key : file_buckets()) result.buckets.push_back(table.bucket_text(key));
    // The gate above saw only each contribution's own line, so this pass over the finished texts
    // is what catches lines that came from `dico`. It does not touch the counts.
    take_out_refused_dictionary_lines(result.buckets, result.lignes_refusees);
    return result;
}

std::string corpus_dictionary_folder(std::string_view contribution_path) {
    std::string folder(folder_of(contribution_path));
    folder += "/DICO_SORVEN";
    return folder;
}

}  // namespace vd
