#pragma once
// Incremental backup of folder trees onto another drive: every file changed since the previous run
// is copied into <drive>:/SAUVEGARDES/<yyyymmdd>/ (a second run of the day beside it, "_2"), below which it keeps the folders of its source path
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

// What a run copied, and where.
struct BackupCopy {
    std::int64_t copied = 0;
    std::string folder;           // the day's folder ("e:/SAUVEGARDES/20080315", or "..._2" beside it)
};

// The whole run: the record read (missing: everything is copied; unreadable: vd::Failure); every file
// under the trees of `folders` (each file once, however the trees overlap) whose date of last change is
// not before the recorded moment copied to `lettre`:/SAUVEGARDES/<first eight characters of
// `texte_horodatage`>/ and the folders of its path below the source drive, beside an earlier backup of
// the day ("_2", "_3" ...), which stays as it was; then the record rewritten with the start of the run.
// The day's folder appears with every file copied, or not at all (not when nothing is copied), together
// with the new record: a failure or a full disk leaves both as they were, and no folder made for them.
// On the record's drive the two are one set, rooted at the folder that holds both (c:/SAUVEGARDES, made
// with them on a first run): a kill leaves neither, or a set that the next run completes before it reads
// the record.
// A symbolic link below the backup drive's root on the way to the day's folder, or below the record's
// drive root on the way to the record, is refused before anything is written.
BackupCopy run_backup(const FileSystem& files, const std::vector<std::string>& folders, std::string_view record_file,
                      char lettre, const LocalTime& start, std::string_view texte_horodatage);

}  // namespace vd
