#include "corpus_tools/earlier_files_kept.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/file_holds.h"
#include "toolkit/count_texts.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/shown_path.h"

namespace vd {

EarlierCopies::EarlierCopies(FileSetCommit& set, std::string backups, std::string stamp)
    : set_(set), backups_(std::move(backups)), stamp_(std::move(stamp)) {
    // A link under the backups' name is refused at once.
    set_.files().own_folder_exists(backups_);
}

void EarlierCopies::keep(std::string_view name, std::string_view earlier) {
    // The copies are files of their own, never a second name of the corpus's files, which an editor
    // saving in place would change both ways.
    if (folder_.empty()) folder_ = unused_folder(set_.files(), backups_ + "/" + stamp_);
    set_.stage(folder_ + "/" + std::string(name), earlier);
    ++kept_;
}

KeptInSet kept_in_set(const std::vector<std::string>& listed, std::string_view backups) {
    KeptInSet kept;
    for (const std::string& path : listed) {
        // "<backups>/<stamp>/<name>": the stamped folder is the backup of the set.
        if (path.size() <= backups.size() + 1 || path[backups.size()] != '/' ||
            !same_name(std::string_view(path).substr(0, backups.size()), backups))
            continue;
        const std::size_t stamp_end = path.find('/', backups.size() + 1);
        if (stamp_end == std::string::npos) continue;
        if (kept.folder.empty()) kept.folder = path.substr(0, stamp_end);
        ++kept.files;
    }
    return kept;
}

std::string replaced_files_line(const FileSystem& files, std::int64_t replaced, std::string_view singular,
                                std::string_view plural, std::string_view folder) {
    std::string line = "\r\n";
    append_count(line, replaced, singular, plural);
    line += replaced < 2 ? " remplacé ; son contenu précédent est gardé dans "_w
                         : " remplacés ; leur contenu précédent est gardé dans "_w;
    line += shown_path(files, folder);
    return line;
}

void write_keeping_earlier(const FileSystem& files, std::string_view corpus, const std::vector<ImportedFile>& outputs,
                           std::string_view backups, std::string_view stamp, EarlierFilesKept& result) {
    result = {};
    const std::string root(corpus);
    std::vector<const ImportedFile*> changed;
    for (const ImportedFile& output : outputs)
        if (!file_holds(files, root + "/" + std::string(output.name), output.bytes)) changed.push_back(&output);
    if (changed.empty()) {
        result.unchanged = true;
        return;
    }
    FileSetCommit set(files, root);
    EarlierCopies earlier(set, root + "/" + std::string(backups), std::string(stamp));
    for (const ImportedFile* output : changed) {
        const std::string path = root + "/" + std::string(output->name);
        if (files.file_exists(path)) earlier.keep(output->name, files.read_file(path));
    }
    for (const ImportedFile* output : changed) set.stage(root + "/" + std::string(output->name), output->bytes);
    try {
        set.commit();
    } catch (const Failure&) {
        // Once decided, the set (its backup with it) is completed by the next start or save; refused
        // before, it leaves the folder as it was.
        if (set.decided()) result.backup_folder = earlier.folder();
        throw;
    }
    result.backup_folder = earlier.folder();
}

}  // namespace vd
