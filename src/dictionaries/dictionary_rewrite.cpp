/*
 * Stages into a FileSetCommit what a dictionary command has to write, without committing the set.
 * stage_dictionary_rewrite compares the old and new texts and, when they are equal, lets
 * RunRecords::news decide whether the records are still worth writing. Records go beside earlier
 * ones under a free suffix, and latest_record finds the newest again by its highest number. The
 * names gathered on the way end in DictionaryWritten, from which written_text words the message.
 */
#include "dictionaries/dictionary_rewrite.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/file_holds.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/list_run.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"

namespace vd {

namespace {

// `name` (or a path) cut before the extension of its last component: "CONTROLE" and ".txt".
std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
    // The last dot may belong to a folder, so it counts only when the last component holds one:
    // "a.b/liste" has no extension, "a.b/liste.txt" is cut before ".txt". Both results are views
    // into `name`.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name_of(name).find('.') == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

// The number of a record's name in the series of `name`: 1 for the name itself, N for "_N", 0 for a
// name outside the series. Names are compared as the file system compares them.
long series_number(std::string_view entry, std::string_view base, std::string_view extension) {
    // Keeps the base and the extension from overlapping in a short entry, and the lengths below
    // from wrapping under zero.
    if (entry.size() < base.size() + extension.size()) return 0;
    if (!same_name(entry.substr(0, base.size()), base) ||
        !same_name(entry.substr(entry.size() - extension.size()), extension))
        return 0;
    const std::string_view middle = entry.substr(base.size(), entry.size() - base.size() - extension.size());
    if (middle.empty()) return 1;
    // At most "_" and nine digits pass, so n stays within 999999999 and cannot overflow a long.
    if (middle.size() < 2 || middle.size() > 10 || middle[0] != '_') return 0;
    long n = 0;
    for (const char c : middle.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // "CONTROLE_12.txt" gives 12; "_1" is refused because 1 already stands for the name without a
    // suffix.
    return n >= 2 ? n : 0;
}

// The path of the latest record of the series of `name` in `folder`, empty when none stands there.
std::string latest_record(const FileSystem& files, std::string_view folder, std::string_view name) {
    if (!files.folder_exists(folder)) return {};
    const auto [base, extension] = split_extension(name);
    long best = 0;
    std::string found;
    for (const FolderEntry& entry : files.list(folder)) {
        if (entry.is_folder) continue;
        const long n = series_number(entry.name, base, extension);
        // best starts at 0, so names outside the series, which give 0, are never taken.
        if (n > best) {
            best = n;
            found = entry.name;
        }
    }
    return found.empty() ? std::string() : path_in(folder, found);
}

}  // namespace

void RunRecords::add(std::string_view name, std::string text, bool kept_empty) {
    records_.push_back({std::string(name), std::move(text), kept_empty});
}

// The pointers lead into records_, so they hold only until the next add.
std::vector<const RunRecords::Record*> RunRecords::written(bool changed) const {
    std::vector<const Record*> out;
    for (const Record& r : records_)
        if (!r.text.empty() || (changed && r.kept_empty)) out.push_back(&r);
    return out;
}

bool RunRecords::news(const FileSystem& files) const {
    for (const Record* r : written(false)) {
        const std::string latest = latest_record(files, folder_, r->name);
        // Only the latest record is compared: if CONTROLE.txt holds A and CONTROLE_2.txt holds B,
        // a run that yields A again is news.
        if (latest.empty() || !file_holds(files, latest, r->text)) return true;
    }
    return false;
}

std::vector<std::string> RunRecords::stage(FileSetCommit& set, const FileSystem& files, bool changed) const {
    const std::vector<const Record*> records = written(changed);
    std::vector<std::string> bases;
    std::vector<StampedName> names;
    bases.reserve(records.size());
    for (const Record* r : records) bases.push_back(path_in(folder_, split_extension(r->name).first));
    for (std::size_t i = 0; i < records.size(); ++i)
        names.push_back({bases[i], split_extension(records[i]->name).second});
    // One suffix is sought for all the names together: when only CONTROLE.txt exists, a run that
    // also writes SUPPRESSIONS_FAITES.txt puts "_2" on both.
    const std::string suffix = unused_stamp(files, "", names);
    std::vector<std::string> staged;
    for (const Record* r : records) {
        const auto [base, extension] = split_extension(r->name);
        std::string name(base);
        name += suffix;
        name += extension;
        set.stage(path_in(folder_, name), r->text);
        staged.push_back(std::move(name));
    }
    return staged;
}

DictionaryWritten stage_dictionary_rewrite(FileSetCommit& set, const FileSystem& files, std::string_view folder,
                                           std::string_view texte_horodatage, const BucketTexts& old,
                                           const BucketTexts& texts, const RunRecords& records) {
    DictionaryWritten written;
    written.folder = folder_of(folder);
    written.changed = texts != old;
    // This return leaves names empty and changed false, which written_text reads as nothing
    // written.
    if (!written.changed && !records.news(files)) return written;
    if (written.changed) {
        written.names = {std::string(name_of(folder))};
        if (!old.empty())
            written.names.emplace_back(name_of(stage_dictionary_backup(set, files, folder, texte_horodatage, old)));
        stage_bucket_folder(set, folder, texts);
    }
    // The records' folder from the folder that holds the dictionary: empty when it is that folder.
    std::string_view below = records.folder();
    // With the dictionary at "/r/dico/sorven" and records in "/r/dico/DICO_SORVEN", the 7
    // characters of "/r/dico" go first, then the slash, leaving "DICO_SORVEN". The records' folder
    // must therefore be the dictionary's parent or lie below it; min only keeps a shorter path
    // from being overrun.
    below.remove_prefix(std::min(below.size(), written.folder.size()));
    if (!below.empty()) below.remove_prefix(1);
    for (const std::string& name : records.stage(set, files, written.changed))
        written.names.push_back(below.empty() ? name : std::string(below) + "/" + name);
    return written;
}

std::vector<std::string> stage_list_rewrite(FileSetCommit& set, const FileSystem& files, std::string_view path,
                                            std::string_view texte_horodatage, std::string_view text) {
    // Comparing before anything is staged keeps a repeated run from piling up backups of identical
    // bytes.
    if (file_holds(files, path, text)) return {};
    std::vector<std::string> names{std::string(name_of(path))};
    if (files.file_exists(path)) {
        const auto [base, extension] = split_extension(path);
        const std::string backup =
            unused_stamped_path(files, std::string(base) + "_", texte_horodatage, extension);
        set.stage_kept(backup, path);
        names.emplace_back(name_of(backup));
    }
    set.stage(path, text);
    return names;
}

std::string written_text(const FileSystem& files, const DictionaryWritten& written, std::string_view unchanged) {
    if (written.changed) return written_in_folder(files, written.folder, written.names);
    // The records of a run that left the dictionary as it was: files, one of them as a rule.
    const std::string files_written = written.names.size() == 1
                                          ? written_file(files, path_in(written.folder, written.names.front()))
                                          : written_in_folder(files, written.folder, written.names);
    std::string text(unchanged);
    // The text built above for the files is dropped here, since without names there is no file to
    // announce.
    if (written.names.empty()) return text + std::string(" : rien n'a été écrit."_w);
    return text + ".\r\n" + files_written;
}

}  // namespace vd
