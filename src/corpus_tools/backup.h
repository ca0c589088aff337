#pragma once
// Incremental backup of folder trees onto another drive: every file changed since the previous run
// is copied into <drive>:/SAUVEGARDES/<yyyymmdd>/, below which it keeps the folders of its source path
// (D:\corpus\revue\a.txt lands in E:/SAUVEGARDES/<day>/corpus/revue/a.txt). A record file holds the
// start date and time of the last complete run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace vd {

// The moment of a record, in seconds from year 0 of a calendar of 372-day years: only its order counts.
// A record of a day alone ("2008/03/15", as older runs wrote it) stands for the end of that day, so a
// file changed that day is not copied again.
using BackupMoment = std::int64_t;

// "2008/03/15 14:02:11" or "2008/03/15"; nothing when the text has neither shape.
std::optional<BackupMoment> parse_backup_record(std::string_view text);
// The record text of a run started at `start`: "2008/03/15 14:02:11".
std::string backup_record_text(const LocalTime& start);
BackupMoment backup_moment(const FileTime& t);

// A path as the panel shows it: a drive-letter path with "\" between the components below the drive
// ("d:/corpus/" gives "d:\corpus"); any other path without its trailing separators.
std::string backup_display_path(std::string_view path);

// The folders the panel offers: the sub-folders of `racine_sauvegarde` by name, then
// `dossier_documents`. A missing root offers none of its sub-folders.
std::vector<std::string> backup_candidates(const FileSystem& files, std::string_view racine_sauvegarde,
                                           std::string_view dossier_documents);

// Copies every file under the trees of `folders` (each file once, however the trees overlap) whose
// date of last change is not before `last` (everything when there is no record) to
// `lettre`:/SAUVEGARDES/`day_folder`/ and the folders of its path below the source drive, creating
// the folders it needs. Returns the number of files copied. A failed copy throws vd::Failure.
std::int64_t copy_changed_files(const FileSystem& files, const std::vector<std::string>& folders,
                                std::optional<BackupMoment> last, char lettre, std::string_view day_folder);

// The whole run: the record read (missing: everything is copied; unreadable: vd::Failure), the files
// copied, then the record rewritten with the start of the run, so that a failed run leaves it as it
// was. Returns the number of files copied.
std::int64_t run_backup(const FileSystem& files, const std::vector<std::string>& folders,
                        std::string_view record_file, char lettre, const LocalTime& start,
                        std::string_view texte_horodatage);

}  // namespace vd
