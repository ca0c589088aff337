#pragma once
// A box or prompt that names a file or folder as the program spells it ("d:/CORPUS/...") rather than as
// the user finds it ("~/d/CORPUS/..."): the driver fails the script that shows one, whatever it tests,
// so that a command that misses `shown_path` is caught on a second run or a full disk as on a first.

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace vd::script {

// A text the windows write with the program's own path at its opening: the path from the opening to
// `marker` (on the first line) is left out of the check, and what follows is judged.
struct KeptSpelling {
    std::string_view marker;  // Windows-1252
    std::string_view why;
};

// Every kept spelling, in a fixed order. Each must be met by some script run (the driver's
// `--kept-log`, gathered by tests/e2e/check_kept_spellings.py), so that none outlives the box it serves.
std::span<const KeptSpelling> kept_spellings();

// The first drive path (a letter, ":" and "/" or "\" standing alone, not inside a word) that `text`
// names outside the few texts the windows spell with the program's own path (the table in the .cpp):
// the text (its first 300 characters) when it names one, none otherwise. Windows-1252 in and out.
// `met`, when given, gets the position in kept_spellings() of the spelling that let the opening pass.
std::optional<std::string> drive_path_named(std::string_view text, std::set<std::size_t>* met = nullptr);

}  // namespace vd::script
