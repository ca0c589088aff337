#include "exploration/index/index_files.h"

#include <algorithm>

#include "exploration/index/index_dictionaries.h"
#include "exploration/index/metadata_header.h"
#include "platform/files.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/formats/bucket_files.h"

namespace vd::index_files {

namespace {

std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty()) path += '/';
    path += name;
    return path;
}

// The metadata names of index.txt's bytes, empty lines left out (no name is empty).
std::vector<std::string_view> metadata_names_of(std::string_view metadata_names_text) {
    std::vector<std::string_view> lines;
    split_lines(metadata_names_text, lines);
    std::erase_if(lines, [](std::string_view line) { return line.empty(); });
    return lines;
}

// The names of the files `row` stands for in its folder, where they are a list (nothing for a row of one
// file, numbered files or a whole folder).
std::vector<std::string> listed_names(const Row& row, std::string_view metadata_names_text) {
    std::vector<std::string> names;
    switch (row.span) {
        case Span::one: names.emplace_back(row.name); break;
        case Span::buckets:
            for (const BucketKey bucket : file_buckets()) names.push_back(FICHIER_SEAU(bucket));
            break;
        case Span::dictionary_lists: names = dictionary_file_names(); break;
        case Span::metadata_columns:
            for (const std::string_view name : metadata_names_of(metadata_names_text)) names.push_back(metadata_file_name(name));
            break;
        case Span::numbered:
        case Span::everything: break;
    }
    return names;
}

// Whether `name` is "<n>.txt" for a whole n from 1, written without leading zeros.
bool numbered_name(std::string_view name) {
    if (!name.ends_with(".txt")) return false;
    const std::string_view digits = name.substr(0, name.size() - 4);
    return !digits.empty() && digits.front() != '0' &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> identity_files(std::string_view metadata_names_text) {
    std::vector<std::string> files;
    for (const Row& row : table) {
        if (row.kind != Kind::identity) continue;
        for (const std::string& name : listed_names(row, metadata_names_text)) files.push_back(joined(row.folder, name));
    }
    return files;
}

std::vector<std::string_view> required_folders() {
    std::vector<std::string_view> folders;
    for (const Row& row : table)
        if (row.required && !row.folder.empty() && std::find(folders.begin(), folders.end(), row.folder) == folders.end())
            folders.push_back(row.folder);
    return folders;
}

const Row* row_of(std::string_view path, std::string_view metadata_names_text) {
    const std::size_t cut = path.rfind('/');
    const std::string_view folder = cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut);
    const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // The metadata columns first: a column named TITRE_COURT is the index's, not the user's.
    const Row* found = nullptr;
    for (const Row& row : table) {
        const bool matches = [&] {
            if (row.span == Span::everything) return path == row.folder || path.starts_with(joined(row.folder, ""));
            if (folder != row.folder) return false;
            if (row.span == Span::numbered) return numbered_name(name);
            const std::vector<std::string> names = listed_names(row, metadata_names_text);
            return std::find(names.begin(), names.end(), name) != names.end();
        }();
        if (!matches) continue;
        if (row.span == Span::metadata_columns) return &row;
        if (!found) found = &row;
    }
    return found;
}

std::string corpus_file(std::string_view folder, std::string_view name) {
    std::string path = joined(corpus_root, folder);
    if (!folder.empty()) path += '/';
    path += name;
    path += ".txt";
    return path;
}

}  // namespace vd::index_files
