/*
 * Lists files or folders below a corpus folder into text files of CR LF lines, and returns the
 * number of lines with the path written. The three catalogue functions build their whole text in
 * memory first, so a listing that throws stops them before write_catalogue picks a free name and
 * writes. The two file catalogues go through append_file_lines, which takes a folder twice: the
 * path to list and its drive-letter form to show. The sub-folder catalogue cuts the corpus path
 * off instead and needs no drive.
 */
#include "corpus_tools/catalogues.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/folder_listing.h"
#include "toolkit/stamped_names.h"

namespace vd {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Appends `rest` with every "/" turned into "\".
void append_backslashed(std::string& out, std::string_view rest) {
    for (char c : rest) out += c == '/' ? '\\' : c;
}

// Appends one line "full path TAB size" for each file directly in `folder`, written as `written`.
std::size_t append_file_lines(const FileSystem& files, const std::string& folder, std::string_view written,
                              std::string& out) {
    std::size_t count = 0;
    for (const FolderEntry& entry : files.list(folder)) {
        if (entry.is_folder) continue;
        out += written;
        // A drive root such as "d:\" already ends with its separator, and a second one would spoil
        // the path.
        if (!written.ends_with('\\')) out += '\\';
        out += entry.name;
        out += '\t';
        append_whole(out, static_cast<long long>(entry.size));
        out += "\r\n";
        ++count;
    }
    return count;
}

// Writes `out` into `path`, or beside it when an earlier catalogue holds the name.
Catalogue write_catalogue(const FileSystem& files, const std::string& path, const std::string& out, std::size_t count) {
    // The name is asked for once and kept: after the write it is taken, so a second call would
    // answer another one.
    Catalogue written{count, unused_path(files, path)};
    files.write_file(written.path, out);
    return written;
}

}  // namespace

std::string drive_letter_form(const FileSystem& files, std::string_view path) {
    std::string out;
    const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The first two characters decide alone: "d:/corpus" becomes "d:\corpus" without a look at the
    // drives, and the letter keeps its case.
    if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') {
        out.assign(path.substr(0, 2));
        append_backslashed(out, path.substr(2));
        return out;
    }
    char best = 0;
    std::size_t best_length = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const auto folder = files.drives().folder(letter);
        if (!folder) continue;
        std::string root = from_utf8(folder->lexically_normal().string());
        while (root.size() > 1 && is_separator(root.back())) root.pop_back();
        // The match must end at a component: root "/mnt/d" holds "/mnt/d/x" but not "/mnt/data/x".
        // A root that is itself "/" has its separator inside the match, hence the last test.
        const bool holds = path.starts_with(root) && (path.size() == root.size() || is_separator(path[root.size()]) ||
                                                      is_separator(root.back()));
        // Strictly longer, so when two letters share a folder the earlier letter is kept.
        if (holds && (best == 0 || root.size() > best_length)) {
            best = letter;
            best_length = root.size();
        }
    }
    if (best == 0) {
        append_backslashed(out, path);
        return out;
    }
    out += best;
    out += ':';
    // With "/mnt/d" as the folder of d, "/mnt/d/corpus/a.txt" leaves "corpus/a.txt" here and gives
    // "d:\corpus\a.txt"; the folder itself gives "d:\".
    std::string_view rest = path.substr(best_length);
    while (!rest.empty() && is_separator(rest.front())) rest.remove_prefix(1);
    out += '\\';
    append_backslashed(out, rest);
    return out;
}

Catalogue catalogue_folder_files(const FileSystem& files, std::string_view corpus, std::string_view folder) {
    const std::string catalogued = std::string(corpus) + "/" + std::string(folder);
    std::string out;
    const std::size_t count = append_file_lines(files, catalogued, drive_letter_form(files, catalogued), out);
    return write_catalogue(files, std::string(corpus) + "/LISTE_FICHIERS.txt", out, count);
}

Catalogue catalogue_sub_folders(const FileSystem& files, std::string_view corpus) {
    const std::vector<std::string> folders = LISTER_ARBORESCENCE(files, corpus);
    // Each path below the corpus folder: the folder's own path less the corpus path and its "\".
    const std::size_t cut = corpus.size() + (corpus.ends_with('\\') || corpus.ends_with('/') ? 0 : 1);
    std::string out;
    // Entry 0 is taken to be the corpus folder itself, so it gets no line and is not counted.
    for (std::size_t i = 1; i < folders.size(); ++i) {
        // The cut relies on the listed paths opening with `corpus` exactly as given:
        // "/mnt/d/corpus" has 13 characters, the cut is 14, and "/mnt/d/corpus/B/D" is written
        // "B\D".
        append_backslashed(out, std::string_view(folders[i]).substr(cut));
        out += "\r\n";
    }
    return write_catalogue(files, std::string(corpus) + "/CATALOGUE_DOSSIERS.txt", out, folders.size() - 1);
}

Catalogue catalogue_folder_tree(const FileSystem& files, std::string_view corpus, std::string_view folder) {
    const std::string top = std::string(corpus) + "/" + std::string(folder);
    std::string out;
    std::size_t count = 0;
    // The drive-letter form is worked out again for each folder, since a sub-folder may be the
    // root of another, deeper drive.
    for (const std::string& each : LISTER_ARBORESCENCE(files, top))
        count += append_file_lines(files, each, drive_letter_form(files, each), out);
    return write_catalogue(files, std::string(corpus) + "/" + std::string(folder) + "_CATALOGUE.txt", out, count);
}

}  // namespace vd
