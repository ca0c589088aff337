#pragma once
// A resource folder kelmo_res on disk for the fuzz targets of the commands that load the word lists
// through the file system: every list the loaders of toolkit/formats/resource_loaders.h read, empty, and the
// lists of utilitaires/ that a target names. A target writes the files its input gives over them and
// puts them back afterwards.

#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/foreign_word_files.h"
#include "toolkit/formats/resource_paths.h"

namespace vd::fuzz {

class ResourceFolder {
public:
    // The folder kelmo_res in `scratch`, with `utilities` (name, text) written into utilitaires/.
    ResourceFolder(const ScratchFolder& scratch, std::initializer_list<std::pair<std::string_view, std::string_view>> utilities)
        : prefix_((scratch.path() / "kelmo_res").string()) {
        for (const std::string_view folder :
             {resource_paths::simple_forms, resource_paths::corrections, resource_paths::accent_corrections})
            for (const BucketKey key : file_buckets()) write(bucket_path(folder, key), "");
        for (const auto [length, language] : foreign_lists())
            write(std::string(resource_paths::foreign_words) + "/" + foreign_list_name(length, language), "");
        for (const std::string_view list : {resource_paths::compound_members, resource_paths::abbreviations,
                                            resource_paths::roman_numerals, resource_paths::prefixes})
            write(list, "");
        for (const auto& [name, text] : utilities) write(std::string(resource_paths::utilities) + "/" + std::string(name), text);
    }

    const std::string& prefix() const { return prefix_; }
    // The path of `place` (below the prefix, as resource_paths spells it).
    std::string path(std::string_view place) const { return prefix_ + std::string(place); }
    // Writes `place` with `text`, its folder made when missing.
    void write(std::string_view place, std::string_view text) const {
        const std::filesystem::path file = path(place);
        std::filesystem::create_directories(file.parent_path());
        put_file(file, text);
    }

private:
    std::string prefix_;
};

}  // namespace vd::fuzz
