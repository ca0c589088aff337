#pragma once
// Upkeep of the simple-form dictionary one whole line at a time: ready-made lines added when their
// form is new, the lines of a second dictionary merged in the same way, and listed lines removed.
// Each works on the texts of the 300 bucket files and returns their new texts with its logs. No line
// that the dictionary loader refuses (toolkit/formats/dictionary_line.h) is written: an incoming one is refused,
// one already in the dictionary is taken out; both go to `lignes_refusees` (LIGNES_REFUSEES.txt) with
// the loader's message.

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/dictionary_backup.h"

namespace vd {

struct ReadyLinesResult {
    BucketTexts buckets;
    // LIGNES_REFUSEES.txt: the lines refused for their form, unchanged, and the lines the loader
    // refuses, each with TAB and its message.
    std::string lignes_refusees;
    std::int64_t ajouts = 0;
    std::int64_t compteur_lignes = 0;  // non-empty input lines
};

// Adds each non-empty line of `input` (ready-made dictionary lines) at the end of its form's bucket when
// no line of that bucket begins with its form (below length class 15 the same form; in class 15 also a
// longer form that begins with it); otherwise, or when no bucket file can hold the form, the line is
// refused unchanged. A line the loader refuses (no ",", a control character in its form, an analysis
// that does not decode) is refused with the loader's message. Lines added count for the later ones.
// Empty dictionary lines stay in place.
ReadyLinesResult integrate_ready_lines(const BucketTexts& dico, std::string_view input);

struct SecondDictionaryResult {
    BucketTexts buckets;
    std::string complement_pbs;   // COMPLEMENT_PBS.txt
    std::string lignes_refusees;  // LIGNES_REFUSEES.txt
    std::int64_t ajouts = 0;
};

// Merges the lines of `second` (the buckets of another dictionary): a line whose form no line of `dico`
// holds is appended to its bucket (so every line of a new form is added, a line repeated in `second`
// once); otherwise it is logged once for each line of its form that differs from it. A line whose form
// no bucket file can hold is logged. A line the loader refuses is refused with its message. Empty lines
// of `second` are passed over; those of `dico` stay in place.
SecondDictionaryResult merge_second_dictionary(const BucketTexts& dico, const BucketTexts& second);

struct LineRemovalResult {
    BucketTexts buckets;
    std::string suppressions;     // SUPPRESSIONS_2.txt
    std::string lignes_refusees;  // LIGNES_REFUSEES.txt
    std::int64_t suppressions_faites = 0;
};

// Removes every dictionary line equal to a non-empty line of `list` (keyed by its form, the text before
// its first ","), and every empty line.
LineRemovalResult remove_listed_lines(const BucketTexts& dico, std::string_view list);

}  // namespace vd
