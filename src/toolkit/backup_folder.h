#pragma once
// Where a command that rewrites texts in place keeps the texts as they were.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class Clock;
class Failure;
class FileSetCommit;
class FileSystem;
class ResultFolder;

// `path`, or while a file or folder of that name exists `path` & "_2", "_3" ...: a backup folder that no
// earlier backup (a run of the same second included) holds. Makes nothing.
std::string unused_folder(const FileSystem& files, std::string_view path);

// The folder the texts of `tab_liste` are backed up into before a rewrite, as prepare_backup_folder
// chooses it, without making it.
std::string choose_backup_folder(const FileSystem& files, std::string_view folder,
                                 const std::vector<std::string>& tab_liste, const Clock& clock);

// Keeps the texts `folder`/<name>.txt of `tab_liste` (a name listed twice once; with `existing_only`,
// the texts found alone) in the folder `backup` as one set, before any of them is rewritten: each a
// second name of its text where the file system allows, else a copy. Whatever stops it (a full disk, a
// missing text), no file of the backup and no folder of it is left, and the Failure says that nothing
// was written. `backup` is a new folder or one that holds none of the texts. Returns how many texts
// were kept.
std::size_t back_up_listed_texts(const FileSystem& files, std::string_view folder,
                                 const std::vector<std::string>& tab_liste, std::string_view backup,
                                 bool existing_only = false);

// The same backup as a part of `set`, the set of files the rewrite gives their new bytes (`backup` lies
// under its root): the backup appears with the rewritten texts, when the set is decided, or not at all,
// so that a failure, a full disk or a kill before then leaves no backup of texts that did not change.
// Returns how many texts were kept.
std::size_t stage_listed_texts_backup(FileSetCommit& set, std::string_view folder,
                                      const std::vector<std::string>& tab_liste, std::string_view backup,
                                      bool existing_only = false);
// The same as files of `result`, the result folder the rewrite gives its files (`backup` lies under it).
std::size_t stage_listed_texts_backup(ResultFolder& result, std::string_view folder,
                                      const std::vector<std::string>& tab_liste, std::string_view backup,
                                      bool existing_only = false);

// The folder the texts of `tab_liste` are backed up into before a rewrite, made when missing:
// `folder` itself while it holds none of them, otherwise a new folder `folder`/<long time stamp>.
// A backup that exists is never overwritten: the texts as they were before the first run stay
// directly in `folder`, whatever a later or interrupted run does.
std::string prepare_backup_folder(const FileSystem& files, std::string_view folder,
                                  const std::vector<std::string>& tab_liste, const Clock& clock);

// Copies the texts of `tab_liste` (<name>.txt) from the folder `source` into the backup folder that
// prepare_backup_folder chooses for `folder`, as one set (see ResultFolder): the whole backup or none,
// and no empty folder. Returns that folder. Throws Failure naming a missing text before anything is
// written, and the failure of a write (a full disk) with nothing written, so that a caller stops
// before it touches the texts.
std::string write_backup(const FileSystem& files, std::string_view folder, std::string_view source,
                         const std::vector<std::string>& tab_liste, const Clock& clock);

}  // namespace vd
