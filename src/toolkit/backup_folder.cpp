/*
 * Picks a folder for the texts a command is about to rewrite and keeps them there as they were.
 * The folder choice only looks at the disk; the keeping runs through one shared loop that takes a
 * callback, so a backup can form a set of its own or join a set the caller already holds. In the
 * second case nothing here commits: the backup appears only when the caller settles that set.
 * Choose the folder before keeping into it, since the keeping functions do not test whether it
 * already holds the texts.
 */
#include "toolkit/backup_folder.h"

#include <unordered_set>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/result_folder.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"

namespace vd {

std::string unused_folder(const FileSystem& files, std::string_view path) {
    return unused_stamp(files, path, {{"", ""}});
}

std::string choose_backup_folder(const FileSystem& files, std::string_view folder,
                                 const std::vector<std::string>& tab_liste, const Clock& clock) {
    std::string chosen(folder);
    bool taken = false;
    // One listed text already present is enough to give up the folder itself; files outside the
    // list do not count. With a.txt in B and the list {a, b}, the choice is a stamped folder under
    // B, while the list {b} alone still gets B.
    if (files.folder_exists(chosen)) {
        for (const std::string& name : tab_liste)
            if (files.file_exists(chosen + "/" + name + ".txt")) {
                taken = true;
                break;
            }
    }
    if (taken) chosen = unused_folder(files, chosen + "/" + HORODATAGE(clock));
    return chosen;
}

std::string prepare_backup_folder(const FileSystem& files, std::string_view folder,
                                  const std::vector<std::string>& tab_liste, const Clock& clock) {
    std::string chosen = choose_backup_folder(files, folder, tab_liste, clock);
    // Made at once, so it stays even if the caller then keeps nothing; write_backup calls
    // choose_backup_folder instead and leaves the making to the set.
    files.create_folder(chosen);
    return chosen;
}

namespace {

// Calls `keep(name, source)` for each text of the list to back up; returns how many.
template <typename Keep>
std::size_t keep_listed_texts(const FileSystem& files, std::string_view folder,
                              const std::vector<std::string>& tab_liste, bool existing_only, Keep&& keep) {
    std::unordered_set<std::string> seen;
    std::size_t count = 0;
    for (const std::string& name : tab_liste) {
        // A name listed twice keeps the copy of the text as it was before the run.
        if (!seen.insert(folded_name(name)).second) continue;
        const std::string source = text_path(folder, name);
        // A text passed over here is not counted. Without `existing_only` a missing text still
        // reaches `keep`, which has to deal with it.
        if (existing_only && !files.file_exists(source)) continue;
        keep(name, source);
        ++count;
    }
    return count;
}

}  // namespace

std::size_t back_up_listed_texts(const FileSystem& files, std::string_view folder,
                                 const std::vector<std::string>& tab_liste, std::string_view backup,
                                 bool existing_only) {
    ResultFolder kept(files, std::string(backup));
    const std::size_t count = keep_listed_texts(files, folder, tab_liste, existing_only, [&](const std::string& name,
                                                                                            const std::string& source) {
        kept.keep(name + ".txt", source);
    });
    // The count is returned only after the commit, so a caller that receives it has a complete
    // backup.
    kept.commit();
    return count;
}

std::size_t stage_listed_texts_backup(FileSetCommit& set, std::string_view folder,
                                      const std::vector<std::string>& tab_liste, std::string_view backup,
                                      bool existing_only) {
    return keep_listed_texts(set.files(), folder, tab_liste, existing_only,
                             [&](const std::string& name, const std::string& source) {
                                 set.stage_kept(std::string(backup) + "/" + name + ".txt", source);
                             });
}

std::size_t stage_listed_texts_backup(ResultFolder& result, std::string_view folder,
                                      const std::vector<std::string>& tab_liste, std::string_view backup,
                                      bool existing_only) {
    const std::string_view root = result.path();
    // The length test comes first so that backup[root.size()] is in range, and it also refuses the
    // root itself. The separator test stops a sibling sharing the prefix: for the root C/R, C/R/AV
    // passes and gives "AV" below, while C/R2/AV fails on the '2'.
    if (backup.size() <= root.size() || !same_name(backup.substr(0, root.size()), root) ||
        (backup[root.size()] != '/' && backup[root.size()] != '\\'))
        throw Failure(std::string("dossier hors du dossier de résultats"_w), std::string(backup));
    const std::string below(backup.substr(root.size() + 1));
    return keep_listed_texts(result.files(), folder, tab_liste, existing_only,
                             [&](const std::string& name, const std::string& source) {
                                 result.keep(below + "/" + name + ".txt", source);
                             });
}

std::string write_backup(const FileSystem& files, std::string_view folder, std::string_view source,
                         const std::vector<std::string>& tab_liste, const Clock& clock) {
    // Checked before the folder is chosen, because the call below leaves `existing_only` false and
    // so expects every listed text in `source`.
    require_listed_texts(files, source, tab_liste);
    const std::string chosen = choose_backup_folder(files, folder, tab_liste, clock);
    back_up_listed_texts(files, source, tab_liste, chosen);
    return chosen;
}

}  // namespace vd
