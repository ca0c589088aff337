#pragma once
// The inflector: a list of lemmas, each with its category and the number of its inflection model, becomes
// contribution lines "form,lemma,CODE" for every inflected form (the input of the integration into the
// simple-form dictionary). Nouns, adjectives and verbs take the row of their model in the inflection
// tables; model 0 (or none) is manual inflection, which lists the lemma under each code for the user to
// complete by hand.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/inflection_tables.h"

namespace vd {

class FileSystem;

// One entry of the list: the lemma, its category, its model number (0 or less: manual) and whether
// "_D" asked for the participles and the infinitive only.
struct InflectorEntry {
    std::string_view lemme;
    std::string_view categorie;
    std::int32_t code_flexion = 0;
    bool infinitif_participe = false;
};

// Each routine appends CR LF ended lines to `texte_flechi`, or, for a model number of 0 or less, lines
// without line end to `flexions_manuelles`. A model row the tables did not fill, or a cut count longer
// than the lemma, throws vd::Failure without a file (the caller names the list line).
// "J" and "R": the four gender-and-number forms, equal forms merged under one code.
void FLECHIR_ADJECTIF(const InflectionTables& tables, const InflectorEntry& entry, std::string& texte_flechi,
                      std::vector<std::string>& flexions_manuelles);
// Categories beginning with "S": singular and plural, or one invariable line.
void FLECHIR_SUBSTANTIF(const InflectionTables& tables, const InflectorEntry& entry, std::string& texte_flechi,
                        std::vector<std::string>& flexions_manuelles);
// "V": every finite form, the imperative, the participles and the infinitive.
void CONJUGUER_VERBE(const InflectionTables& tables, const InflectorEntry& entry, std::string& texte_flechi,
                     std::vector<std::string>& flexions_manuelles);

// A line of the list: "lemma,category", optionally a TAB and the model number, with "_D" after a verb's
// number. Lines without a comma are refused (vd::Failure naming `list_name` and the line).
struct InflectorOutput {
    std::string flex;    // the "_FLEX.txt" file
    std::string flexma;  // the "_FLEXMA.txt" file: the manual lines of this run
};
InflectorOutput inflect_list(const InflectionTables& tables, std::string_view list, std::string_view list_name);

// The paths of the two output files beside the list: its path without its last four characters
// (".txt") followed by "_FLEX" and "_FLEXMA", then, while a file or folder holds either name, one suffix
// "_2", "_3" ... shared by both, and ".txt": a run never writes over an earlier run's pair.
struct InflectorPaths {
    std::string flex;
    std::string flexma;
};
InflectorPaths unused_inflector_paths(const FileSystem& files, std::string_view list_path);

// The pair of the list `list_path` that the completion of a killed run put in place, when it holds
// `out` byte for byte: `completed` are the files the completion renamed into place (as
// FileSetCommit::completed_files gives them), one of which is a file of the pair. The killed run was
// this one: its pair is the result, and no second pair is written beside it. Nothing otherwise.
std::optional<InflectorPaths> completed_inflector_pair(const FileSystem& files, std::string_view list_path,
                                                       const std::vector<std::string>& completed,
                                                       const InflectorOutput& out);

}  // namespace vd
