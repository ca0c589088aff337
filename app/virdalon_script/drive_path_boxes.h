#pragma once
// A box or prompt that names a file or folder as the program spells it ("d:/CORPUS/...") rather than as
// the user finds it ("~/d/CORPUS/..."): the driver fails the script that shows one, whatever it tests,
// so that a command that misses `shown_path` is caught on a second run or a full disk as on a first.

#include <optional>
#include <string>
#include <string_view>

namespace vd::script {

// The first drive path (a letter, ":" and "/" or "\" standing alone, not inside a word) that `text`
// names outside the few texts the windows spell with the program's own path (the table in the .cpp):
// the text (its first 300 characters) when it names one, none otherwise. Windows-1252 in and out.
std::optional<std::string> drive_path_named(std::string_view text);

}  // namespace vd::script
