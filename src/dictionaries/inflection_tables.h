#pragma once
// The inflection tables of the resource folder (utilitaires/codes_flexionnels), read afresh by every run
// of the inflector: the gender-and-number rules of the adjectives and the plural rules of the nouns, the
// person endings of the six tenses in their four groups, and the verb models (radicals, person strings,
// future stem, participles).
//
// The tables are checked as they are read: a row that would later name a missing radical, a cut count
// that is not a digit or a verb line without its 17 cells stops the load with vd::Failure naming the file
// and the line, so that a run never writes half-inflected output.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;

// A cut count (a single digit) and the ending written after the cut.
struct InflectionRule {
    std::int32_t coupe = 0;
    std::string finale;
};

struct AdjectiveRow {
    InflectionRule feminin;          // the feminine rule
    bool redoublement_adj = false;   // the feminine doubles the last letter instead of cutting
    InflectionRule masculin_pluriel;
};

struct NounRow {
    InflectionRule pluriel;
};

struct VerbRow {
    // Radical cells 1 to 7 by position; an empty cell stays unset.
    std::array<std::optional<InflectionRule>, 7> radicaux;
    std::int32_t nb_radicaux = 0;     // the non-empty cells
    std::int32_t marque_radical = 0;  // marker of cell 1: 0 none, 1 "+", 2 "++", 3 "="
    std::int32_t radical_futur = 0;
    std::string finale_futur;
    std::array<std::string, 5> personnes_temps;  // tenses 1..5: one radical digit per person
    std::array<std::int32_t, 5> groupes_temps{1, 1, 1, 1, 1};
    bool finale_tes = false;
    bool sans_finale = false;
    std::int32_t participe_passe_radical = 0;  // 0: no past participle
    std::string participe_passe_finale;
    std::int32_t participe_present = 0;  // 0: no present participle
};

// Row numbers are those of the files, from 1; a row the file left empty (or did not reach) is unset.
struct InflectionTables {
    static constexpr std::size_t max_adjective_rows = 50;
    static constexpr std::size_t max_noun_rows = 50;
    static constexpr std::size_t max_verb_rows = 100;

    std::vector<std::optional<AdjectiveRow>> adjectifs;  // index 0 is row 1
    std::vector<std::optional<NounRow>> substantifs;
    std::vector<std::optional<VerbRow>> verbes;
    // terminaisons[group 1..4][tense 1..6][person 1..6], stored from index 0.
    std::array<std::array<std::array<std::string, 6>, 6>, 4> terminaisons;

    const std::string& ending(std::int32_t groupe, std::int32_t temps, std::int32_t personne) const {
        return terminaisons.at(groupe - 1).at(temps - 1).at(personne - 1);
    }
};

// The five files' contents and the names their failures give (normally their paths).
struct InflectionTableFiles {
    std::string_view flexion_adj, flexion_subst, flexions_personnelles, flexions_perso_variables, flexions_code;
    std::string_view nom_adj = "flexion_adj.txt", nom_subst = "flexion_subst.txt",
                     nom_personnelles = "flexions_personnelles.txt",
                     nom_perso_variables = "flexions_perso_variables.txt", nom_code = "flexions_code.txt";
};

// Reads the five tables from their texts (Windows-1252 lines).
InflectionTables parse_inflection_tables(const InflectionTableFiles& files);

// Reads the five files of `folder` (the codes_flexionnels folder, resource_paths::inflection_tables); a
// missing one is a vd::Failure naming it.
InflectionTables load_inflection_tables(const FileSystem& files, std::string_view folder);

}  // namespace vd
