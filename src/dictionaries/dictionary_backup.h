#pragma once
// The simple-form dictionary as the upkeep commands read, back up and rewrite it whole: the texts of
// its 300 bucket files in file order (length class 1 to 15, inside it letter class 1 to 20).

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/bucket_keys.h"

namespace vd {

class FileSystem;

// The bucket texts, index bucket_index(key) for the 300 keys of for_each_dictionary_bucket.
using DictionaryTexts = std::vector<std::string>;

inline constexpr std::size_t nb_dictionary_buckets = 300;

// The position of a key of length class 1 to 15 and letter class 1 to 20 among the 300 buckets.
inline std::size_t bucket_index(const BucketKey& key) {
    return static_cast<std::size_t>((key.classe_longueur - 1) * 20 + (key.classe_lettre - 1));
}

// Whether a key names a bucket file (length class 1 to 15, letter class 1 to 20).
inline bool has_bucket_file(const BucketKey& key) {
    return key.classe_longueur >= 1 && key.classe_longueur <= 15 && key.classe_lettre >= 1 && key.classe_lettre <= 20;
}

// `folder` & "/" & the bucket file name of `key`.
std::string bucket_path(std::string_view folder, const BucketKey& key);

// Reads the 300 bucket files of `folder` (a missing one throws vd::Failure naming it).
DictionaryTexts read_dictionary(const FileSystem& files, std::string_view folder);

// Writes the 300 texts as the bucket files of `folder`.
void write_dictionary(const FileSystem& files, std::string_view folder, const DictionaryTexts& texts);

// Makes the backup folder `base` & "_" & `texte_horodatage` (with "_2", "_3" ... appended when a run of
// the same second made it already, so that no backup is ever overwritten) and copies `texts` into it
// unchanged. Returns the folder.
std::string backup_dictionary(const FileSystem& files, std::string_view base, std::string_view texte_horodatage,
                              const DictionaryTexts& texts);

}  // namespace vd
