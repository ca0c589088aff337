#include "toolkit/backup_folder.h"

#include <unordered_set>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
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
    files.create_folder(chosen);
    return chosen;
}

std::size_t back_up_listed_texts(const FileSystem& files, std::string_view folder,
                                 const std::vector<std::string>& tab_liste, std::string_view backup,
                                 bool existing_only) {
    ResultFolder kept(files, std::string(backup));
    std::unordered_set<std::string> seen;
    std::size_t count = 0;
    for (const std::string& name : tab_liste) {
        // A name listed twice keeps the copy of the text as it was before the run.
        if (!seen.insert(folded_name(name)).second) continue;
        const std::string source = text_path(folder, name);
        if (existing_only && !files.file_exists(source)) continue;
        kept.keep(name + ".txt", source);
        ++count;
    }
    kept.commit();
    return count;
}

Failure texts_left_unchanged(const Failure& f) {
    std::string what = f.what_failed();
    if (what.size() >= nothing_written.size() && what.compare(what.size() - nothing_written.size(), nothing_written.size(), nothing_written) == 0)
        what.resize(what.size() - nothing_written.size());
    what += " ; les textes n'ont pas changé"_w;
    return Failure(std::move(what), f.file(), f.line());
}

std::string write_backup(const FileSystem& files, std::string_view folder, std::string_view source,
                         const std::vector<std::string>& tab_liste, const Clock& clock) {
    require_listed_texts(files, source, tab_liste);
    const std::string chosen = choose_backup_folder(files, folder, tab_liste, clock);
    back_up_listed_texts(files, source, tab_liste, chosen);
    return chosen;
}

}  // namespace vd
