#pragma once
// Names of results made from a time stamp. A stamp to the minute (or to the second) is the same for two
// runs close together: the later run must not take the names of the earlier one's results.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;

// One name that a result takes from the stamp: `before` & stamp & `after`, a path as the system writes
// it ("d:/corpus/LEXIQUES/MEMO_" and ".txt"; a folder has an empty `after`).
struct StampedName {
    std::string_view before;
    std::string_view after;
};

// The bytes unused_stamp may add to a stamp ("_2" ... "_999"), for a name checked before its run.
inline constexpr std::size_t stamp_number_room = 4;

// `stamp`, or, while a file or folder stands under one of the `names` made with it, `stamp` & "_2",
// `stamp` & "_3" ...: the first stamp under which none of a run's results would replace an earlier
// one. The results of one run share it, so a lexicon and its memo keep one stamp. Makes nothing.
std::string unused_stamp(const FileSystem& files, std::string_view stamp, const std::vector<StampedName>& names);
// The path `before` & stamp & `after` of a run's one result, under the stamp unused_stamp chooses.
std::string unused_stamped_path(const FileSystem& files, std::string_view before, std::string_view stamp,
                                std::string_view after);
// `path`, a result named without a stamp (after a typed key, or the file it comes from), or while a file
// or folder holds that name, `path` with "_2", "_3" ... before the extension of its last component
// ("EXTRAIT_S_2.txt"), or at its end when that has none.
std::string unused_path(const FileSystem& files, std::string_view path);

}  // namespace vd
