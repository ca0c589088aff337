#pragma once
// The word tables that the joining rules consult, and the loaders of the segmentation's own lists.
//
// Look-ups compare whole strings, case-sensitively; each answers in constant time. The tables have no
// size limit. The tables can be filled by the resource loaders or, in tests, by hand.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/bucket_keys.h"
#include "toolkit/bucket_table.h"
#include "toolkit/first_entry_index.h"
#include "toolkit/known_forms.h"

namespace vd {

class FileSystem;

// A list of words in file order, repeats kept, with a hash index for membership.
class WordList {
public:
    void add(std::string_view word);
    bool contains(std::string_view word) const noexcept {
        return index_.find(word, FirstEntryIndex::hash(word), words_) != FirstEntryIndex::npos;
    }
    void clear() noexcept {
        words_.clear();
        index_.clear();
    }
    std::size_t size() const noexcept { return words_.size(); }
    const std::vector<std::string>& words() const noexcept { return words_; }

private:
    std::vector<std::string> words_;
    FirstEntryIndex index_;
};

struct SegmentationTables {
    WordList formes_elidees;                  // elided forms, lower case, without the apostrophe
    WordList postclitiques;                   // post-clitic forms, without the hyphen
    WordList prefixes;                        // prefixes, without the hyphen
    AbbreviationTable abreviations;  // lower case, without the full stop, under their key
    KnownForms formes_connues;       // known forms under their key, with the list they came from
    std::array<WordList, nb_letter_classes> domaines;  // domain extensions by letter class

    bool is_known_form(std::string_view word) const {
        return formes_connues.find(CLE_ALPHA_LONGUEUR(word), word) != KnownForms::npos;
    }
    bool is_abbreviation(std::string_view word) const {
        return abreviations.find(CLE_ALPHA_LONGUEUR(word), word) != AbbreviationTable::npos;
    }
    bool is_domain(std::string_view word) const {
        return domaines[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(word).classe_lettre)].contains(word);
    }
};

// The folder of the segmentation's lists: lettre_lecteur & ":/KELMORAN/kelmo_res/utilitaires/".
std::string utilities_folder(std::string_view lettre_lecteur);

// Empties and fills the elided forms ("elide.txt") and the post-clitics ("postclit.txt") of the
// resource folder; every line counts, an empty one included. A missing file throws vd::Failure.
void CHARGER_LISTES_SEGMENTATION(const FileSystem& fs, std::string_view lettre_lecteur,
                                 SegmentationTables& tables);

// Empties and fills the domain extensions from "domaines_extensions.txt" of the resource folder:
// one a line, empty lines skipped, each under its letter class. A missing file throws vd::Failure.
void load_domain_extensions(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables);

// Empties and loads every table of a segmentation run from the resource folder of drive
// `lettre_lecteur`, in this order: the abbreviations, the elided forms and post-clitics, the prefixes,
// the simple-form dictionary as known forms (the toolkit's loaders), the domain extensions. A missing
// file or a malformed dictionary line throws vd::Failure.
void load_segmentation_tables(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables,
                              unsigned threads = 1);

}  // namespace vd
