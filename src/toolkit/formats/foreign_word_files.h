#pragma once
// The foreign-word lists (resource_paths::foreign_words): 165 files "L_NN.txt", L the length class 1 to 15
// of their words, NN the language number 01 to 11 in two digits, all present; one word a line. They are
// read and written in file order: L first, inside it NN.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"

namespace vd {

inline constexpr std::int32_t nb_foreign_languages = 11;

// The 165 lists in file order, as keys (length class, language).
constexpr BucketWalk foreign_lists() { return {1, nb_length_classes - 1, 1, nb_foreign_languages}; }
inline constexpr std::size_t nb_foreign_lists = foreign_lists().size();

// "L_NN.txt".
std::string foreign_list_name(std::int32_t length_class, std::int32_t language);
// The place of a list in file order.
constexpr std::size_t foreign_index(std::int32_t length_class, std::int32_t language) {
    return static_cast<std::size_t>((length_class - 1) * nb_foreign_languages + language - 1);
}

// Reads the 165 lists of `folder` whole, index foreign_index (a missing one throws vd::Failure naming it);
// stages them into `set`, whose root holds `folder`.
std::vector<std::string> read_foreign_lists(const FileReader& files, std::string_view folder);
void stage_foreign_lists(FileSetCommit& set, std::string_view folder, const std::vector<std::string>& texts);

}  // namespace vd
