#pragma once
// Files and drives. Paths are written as the system writes them, in Windows-1252:
// "c:/KELMORAN/kelmo_res\dico/sorven/1a.txt" (a drive letter mapped through the drive table, "/" and
// "\" both separators, any letter case) or an absolute native path "/home/u/corpus/x.txt". One resolver
// turns them into native paths: every component is matched to an existing entry without regard to case;
// a component that does not exist yet keeps the writer's spelling. Names go to the operating system in
// UTF-8.
//
// Reading gives bytes. Writing a whole file goes through a temporary file in the same folder renamed
// over the target, so a failure never leaves half a file. Errors that a command foresees are values
// (`exists`...); an operation that cannot be done throws vd::Failure naming the file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/completed_sets.h"

namespace vd {

// Drive letters to folders. A session's table (c = the home folder, other letters from the drives file)
// comes from its settings: Settings::drive_table.
class DriveTable {
public:
    DriveTable() = default;
    void map(char letter, std::filesystem::path folder);  // letter in any case
    std::optional<std::filesystem::path> folder(char letter) const;

    // The folder that messages show as "~" (the user's home folder, whatever letter maps to it);
    // none unless set, as in a table that tests build.
    void set_home(std::filesystem::path folder) { home_ = std::move(folder); }
    const std::optional<std::filesystem::path>& home() const { return home_; }

private:
    std::map<char, std::filesystem::path> folders_;
    std::optional<std::filesystem::path> home_;
};

// A date as files carry it (local time).
struct FileTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct FolderEntry {
    std::string name;  // Windows-1252, as on disk
    bool is_folder = false;
    std::uintmax_t size = 0;
    FileTime modified;
    // The same to the nanosecond (since 1970, UTC), for telling which of two files was written last.
    std::int64_t modified_ns = 0;
};

class FileSystem;

// Writes new files into one folder that nothing reads yet: a folder built aside and renamed into place
// once complete, which is what makes the whole set appear at once. Each file is written in place,
// without the temporary file of FileSystem::write_file, and the folder is resolved once.
class FolderWriter {
public:
    FolderWriter(FolderWriter&& other) noexcept
        : files_(other.files_), folder_(std::exchange(other.folder_, -1)), path_(std::move(other.path_)) {}
    FolderWriter& operator=(FolderWriter&& other) noexcept;
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;
    ~FolderWriter();

    // Writes the file `name` (one path component, Windows-1252) whole. Throws Failure naming it. Safe on
    // several threads at once.
    void write(std::string_view name, std::string_view bytes) const;

private:
    friend class FileSystem;
    FolderWriter(const FileSystem& files, int folder, std::string path)
        : files_(&files), folder_(folder), path_(std::move(path)) {}
    const FileSystem* files_;
    int folder_;        // the folder, open: a file is named from it, without walking its path again
    std::string path_;  // as the caller spelled it, for failures
};

class FileSystem;
class BackgroundQueue;

// Reads files of one folder resolved and opened once: the many small files of a folder (an index's
// pages) are opened by name from the open folder, without walking its path again for each.
class FolderReader {
public:
    // Reads the file `name` (one path component, Windows-1252) whole into `bytes`; false when there is
    // none. A name that differs from the one on disk in letter case only is found all the same. Safe on
    // several threads at once.
    bool read(std::string_view name, std::string& bytes) const;

private:
    friend class FileSystem;
    FolderReader(const FileSystem& files, std::string path, std::shared_ptr<const int> open)
        : files_(&files), path_(std::move(path)), open_(std::move(open)) {}
    const FileSystem* files_;
    std::string path_;                 // as the caller spelled it
    std::shared_ptr<const int> open_;  // the folder's descriptor, closed with the last copy
};

// Writes whole files into, and appends to files of, one existing folder that nothing else changes
// meanwhile (an import filling its output folders). The folder is resolved and read once: a name is
// matched without regard to case against what the folder held then and the files made since, so
// that a write costs the system calls of the write alone. A whole write goes through a temporary file
// renamed over the target and keeps the permissions of the file it replaces, as FileSystem::write_file
// does; an append appends. Names are one path component, Windows-1252.
class FolderFiles {
public:
    // Whether the folder holds the file `name`, without regard to case.
    bool exists(std::string_view name) const;
    // Throw Failure naming the file.
    void write(std::string_view name, std::string_view bytes);
    void append(std::string_view name, std::string_view bytes);

private:
    friend class FileSystem;
    struct Names;
    FolderFiles(const FileSystem& files, std::filesystem::path folder, std::string path, std::shared_ptr<Names> names);
    // The name on disk that `name` designates (its own spelling for a new file, then recorded).
    std::string native_name(std::string_view name, bool& existed);
    std::string path_of(std::string_view name) const;

    const FileSystem* files_;
    std::filesystem::path folder_;
    std::string path_;  // as the caller spelled it, for failures
    std::shared_ptr<Names> names_;
};

// A folder's identity and modification time, as the resolver's cache compares them.
struct FolderStamp;

class FileSystem {
public:
    explicit FileSystem(DriveTable drives);

    // The native path a system path designates (existing components matched without regard to case).
    // Nothing when it names a drive letter that the table does not map.
    std::optional<std::filesystem::path> resolve(std::string_view path) const;

    bool folder_exists(std::string_view path) const;
    bool file_exists(std::string_view path) const;
    // The same for the names the program gives its own hidden and staging folders and files (beside an
    // index, the folder of a file set, the backups made aside): a link is never followed, since a corpus
    // folder can arrive holding links under those names, and whatever the program then renamed, moved
    // or removed would be what the link points to. An entry of that name that is a symbolic link (or
    // anything else but a folder or a plain file) is refused: Failure "lien symbolique refusé à la place
    // d'un dossier" ("... d'un fichier") naming it. False when nothing has the name, or an entry of the
    // other kind.
    bool own_folder_exists(std::string_view path) const;
    bool own_file_exists(std::string_view path) const;

    // Makes `folder` one the user designated: the resource folder, the folder of a file chosen in the
    // open-file dialog (a corpus folder). Below such a folder the program writes, moves and removes only
    // through real folders: a corpus folder can arrive holding symbolic links, and whatever went through
    // one would land in the folder it points to, out of the corpus. Every write, move and removal below
    // it first looks at each entry on its way down from the folder (links not followed) and refuses a
    // link there, before anything changes: Failure "lien symbolique refusé à la place d'un dossier"
    // naming the link as the caller spelled it ("... d'un fichier" for a file appended to). The folder
    // itself and what lies above it are taken as the user made them (a home folder or a corpus folder
    // that is a link). Where a path lies below several such folders, the deepest counts: a folder the
    // user chose through a link is taken as chosen. Reading is unchanged. Kept for the life of the
    // file system, shared by its copies.
    void guard_folder(std::string_view folder) const;
    // The same refusal for one path below `root`, a folder the caller names (the root of a set of files
    // written together): throws it for the first link among the entries below `root` down to the folder
    // of `path`. Nothing to refuse when `path` does not lie below `root`.
    void refuse_links_below(std::string_view root, std::string_view path) const;

    // Whole file as bytes. Throws Failure("fichier absent", path) when missing.
    std::string read_file(std::string_view path) const;
    // The same into `bytes`, whose contents it replaces (empty after a failure): its capacity is kept,
    // so that a loop over large files reuses one buffer.
    void read_file_into(std::string_view path, std::string& bytes) const;
    // The file read in blocks of `block` bytes (the last one may be shorter), each handed to `take` as
    // it is read (a view valid during the call only) until `take` returns false: a file of tens of
    // megabytes passes through one small buffer that stays in the processor's cache, where the whole
    // file would pass through fresh memory. Throws Failure as read_file does.
    void read_blocks(std::string_view path, std::size_t block,
                     const std::function<bool(std::string_view)>& take) const;
    // Lines of a file, cut at CR LF, a lone CR or a lone LF; a final line end makes no extra empty line.
    std::vector<std::string> read_lines(std::string_view path) const;

    // Writes the file whole (temporary file, then rename). Creates no folder.
    void write_file(std::string_view path, std::string_view bytes) const;
    // Writes lines, each ended by CR LF.
    void write_lines(std::string_view path, const std::vector<std::string>& lines) const;
    void append_file(std::string_view path, std::string_view bytes) const;

    void copy_file(std::string_view from, std::string_view to) const;  // overwrites
    // Gives the file `from` the second name `to` (a hard link), so that keeping a copy writes nothing.
    // Every whole-file write replaces its target by a rename, so a later write of `from` leaves `to`
    // with the bytes it has now. Returns false, changing nothing, when `to` exists, when `from` is not
    // a plain file with one name only (a write in place through another name, such as append_file,
    // would reach `to`), or when the file system refuses the link: the caller copies then. A link on the
    // way to `to` below a guarded folder is refused as by every write (see guard_folder).
    bool link_file(std::string_view from, std::string_view to) const;
    void remove_file(std::string_view path) const;                     // no error when absent
    void create_folder(std::string_view path) const;                   // with its parents; no error when present
    void remove_folder(std::string_view path) const;                   // with its contents; no error when absent
    // Removes the folder only when it holds nothing (the system refuses any other); true when removed.
    // Never throws: a folder that holds anything, is absent or cannot be removed stays as it is.
    bool remove_empty_folder(std::string_view path) const noexcept;
    // Makes a new hidden folder in the existing folder `folder`, named as the temporary files are, and
    // returns its path: a folder written aside and renamed to its own name once whole. Left behind by a
    // process that ended, it goes with that process's temporary files. Throws Failure naming `folder`.
    std::string create_temporary_folder(std::string_view folder) const;
    // A writer of new files into the existing folder `folder` (see FolderWriter). Throws Failure when
    // the folder does not exist.
    FolderWriter folder_writer(std::string_view folder) const;
    // A reader of the files of the existing folder `folder` (see FolderReader); nothing when the
    // folder does not exist. The reader refers to this FileSystem, which must outlive it.
    std::optional<FolderReader> folder_reader(std::string_view folder) const;
    // The files of the existing folder `folder` (see FolderFiles). Throws Failure when the folder does
    // not exist.
    FolderFiles folder_files(std::string_view folder) const;
    // Renames the folder `from` to `to`, which must not exist (the new name keeps the writer's spelling).
    void rename_folder(std::string_view from, std::string_view to) const;
    // Swaps the names of the existing folders `a` and `b` in one step: whoever looks finds a whole
    // folder under each name at every moment. Returns false, changing nothing, when the file system
    // cannot swap names (the caller then renames in two steps).
    bool exchange_folders(std::string_view a, std::string_view b) const;
    // Renames the file `from` over `to`, replacing what had that name (whose permissions it keeps): in
    // one step when both are on one disk. Unlike a whole-file write, `from` stays where it was when the
    // rename fails, so that a caller can try again later. Throws Failure naming `to`.
    void move_file(std::string_view from, std::string_view to) const;

    // Entries of a folder sorted by name (character codes); links are not followed.
    std::vector<FolderEntry> list(std::string_view folder) const;

    const DriveTable& drives() const { return drives_; }

    // Test seam: called by every whole-file write once the temporary file is complete and closed, just
    // before it is renamed over the target, by move_file before its rename, and by rename_folder and
    // exchange_folders just before they rename (with the folder to be renamed). When the hook throws
    // during a whole-file write, the temporary file is removed and the exception goes on; the target
    // stays as it was.
    using BeforeRename = std::function<void(const std::filesystem::path& temporary)>;
    void set_before_rename(BeforeRename hook) { before_rename_ = std::move(hook); }

    // Seam of the driver's full-disk runs (never set from a user's settings). Every operation that
    // takes room on the disk is counted: a file written whole (once, its rename included), a file
    // appended to, a folder or a second name made, a folder or file renamed. From the `n`-th count on
    // (n >= 1) the writes, appends, folders and second names fail as a full disk makes them fail
    // (ENOSPC: "écriture impossible (disque plein)"), and a disk once full stays full; a rename goes
    // through, as on a full disk, since it only moves a name among folders that hold names already.
    // Shared by the copies of this file system.
    void fill_disk_at(std::uint64_t n);
    // Each counted operation, numbered from 1, with what it was ("write", "append", "folder",
    // "link", "rename") and the path as the caller spelled it.
    using WriteObserver = std::function<void(std::uint64_t n, std::string_view what, std::string_view path)>;
    void set_write_observer(WriteObserver observer);
    // The operations counted so far, and whether the disk has refused one.
    std::uint64_t writes_counted() const;
    bool disk_filled() const;

    // The sets of a killed run this run completed (see CompletedSets), shared by the copies of this
    // file system: noted by finish_file_set, named by the box of the command in hand.
    CompletedSets& completed_sets() const { return *completed_sets_; }

private:
    friend class FileStaging;
    friend class FolderFiles;
    friend class FolderWriter;
    // Folded names of the folders the resolver has searched, kept while a folder does not change, so
    // that a folder of many thousand entries is not read again for every name looked up in it.
    struct FolderCache;
    // The folders designated by guard_folder.
    struct GuardedFolders;
    // The count and limit of fill_disk_at.
    struct WriteBudget;
    // Counts one operation (see fill_disk_at); true when the disk refuses it, errno then ENOSPC.
    bool refuse_for_room(std::string_view what, std::string_view path, bool rename = false) const;

    // How far an operation goes into the entry its path names. Through the folders only: a file
    // written whole replaces the entry by a rename, a removal removes the entry itself; neither follows
    // it. Into the entry: a folder written into, created, renamed or swapped, a file appended to, which
    // must then be no link either.
    enum class Reach { folders, into_folder, into_file };
    // Refuses a link on the way to `native` (which `path` resolves to) below the deepest guarded folder
    // holding it (see guard_folder). Returns whether such a folder holds it.
    bool refuse_links(std::string_view path, const std::filesystem::path& native, Reach reach) const;
    // Resolves `path`, refused (Failure `what`) when that is impossible, then refuses a link on its way.
    std::filesystem::path resolve_for_write(std::string_view path, std::string_view what,
                                            Reach reach = Reach::folders) const;
    void write_whole(std::string_view path, const std::filesystem::path& target,
                     std::string_view bytes) const;
    // Clears `folder` of what killed runs left there, the first time this process writes into it.
    void sweep_once(const std::filesystem::path& folder) const;
    // Makes a new temporary folder in the existing folder `parent` (`path` as the caller spelled it),
    // with the permissions `mode` (less the process's mask); returns its native path. Throws Failure naming `path`.
    std::filesystem::path make_temporary_folder(const std::filesystem::path& parent, std::string_view path,
                                                unsigned mode) const;
    // Writes `bytes` to a new temporary file in `folder`. Throws Failure naming `path`. With
    // `start_writeback`, the writing out to disk begins before the return (see FileStaging::stage).
    std::filesystem::path write_temporary(const std::filesystem::path& folder, std::string_view path,
                                          std::string_view bytes, bool start_writeback = false) const;
    // Creates a new temporary file in `folder`, open for writing: its descriptor, its path in
    // `temporary`. Throws Failure naming `path`.
    int create_temporary(const std::filesystem::path& folder, std::string_view path,
                         std::filesystem::path& temporary) const;
    // Renames the complete file `temporary` over `target` (`path` as the caller spelled it), which
    // keeps the permissions of the file it replaces; `before` is the stamp of the target's folder taken
    // before this write changed anything in it. The temporary file is gone afterwards, whatever happens.
    void put_in_place(const std::filesystem::path& temporary, const std::filesystem::path& target,
                      std::string_view path, const std::optional<FolderStamp>& before) const;
    // Gives the complete file `temporary` the name `target`, with the permissions of the regular file
    // `target` names when `existed`. The temporary file is gone afterwards, whatever happens.
    void rename_over(const std::filesystem::path& temporary, const std::filesystem::path& target, bool existed,
                     std::string_view path) const;

    DriveTable drives_;
    BeforeRename before_rename_;
    std::shared_ptr<FolderCache> cache_;  // shared by copies: they see the same disk
    std::shared_ptr<GuardedFolders> guarded_;  // shared by copies
    std::shared_ptr<WriteBudget> budget_;      // shared by copies
    std::shared_ptr<CompletedSets> completed_sets_;  // shared by copies
};

// Whole-file reads for the loaders of many files: from the disk through a FileSystem (built implicitly
// from one, so callers pass their file system), or from texts held in memory by path, so that a test or
// a fuzz target hands a loader its files without a folder. Safe on several threads at once.
class FileReader {
public:
    using Texts = std::map<std::string, std::string, std::less<>>;

    FileReader(const FileSystem& files) : files_(&files) {}
    // `texts` by path, spelled exactly as the loader spells it; a path not held is a missing file.
    // `texts` must outlive the reader.
    explicit FileReader(const Texts& texts) : texts_(&texts) {}

    // Whole file as bytes. Throws Failure("fichier absent", path) when missing, as FileSystem does.
    std::string read_file(std::string_view path) const;

    // The files of one folder read by name: on the disk through a FolderReader (the folder resolved
    // once), in memory as the texts whose path is the folder's, a slash and the name.
    class Folder {
    public:
        // Reads the file `name` whole into `bytes`; false when there is none.
        bool read(std::string_view name, std::string& bytes) const;

    private:
        friend class FileReader;
        std::optional<FolderReader> disk_;
        const Texts* texts_ = nullptr;
        std::string prefix_;  // the folder's path and a slash, for the texts in memory
    };
    // The reader of the existing folder `folder`; nothing when there is none (in memory: when no text
    // lies in it). The reader refers to this reader's file system or texts, which must outlive it.
    std::optional<Folder> folder(std::string_view folder) const;

private:
    const FileSystem* files_ = nullptr;
    const Texts* texts_ = nullptr;
};

// A file written whole ahead of its turn by FileStaging: its bytes wait in a temporary file for the
// file's name. Dropped before it gets its name, it is removed.
class StagedFile {
public:
    StagedFile() = default;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Written and not yet given its name.
    bool pending() const { return !temporary_.empty(); }

private:
    friend class FileStaging;
    void discard() noexcept;
    std::filesystem::path temporary_;
    std::string path_;  // the file's own path, as the caller spelled it
    int replaced_ = -1;  // a handle on the file that the commit will replace, when there was one
};

// Whole-file writes in two steps, for work spread over threads whose files must appear in list order:
// stage() writes the bytes (on any thread), commit() gives the file its name by a rename (in the order
// the caller chooses), with what FileSystem::write_file does, so a failure never leaves half a file.
// The temporary files wait in a hidden folder of their own, made inside `folder` and removed with what
// is left in it when the staging ends: made beside their targets, they would change the target folders
// while names are looked up there, and every look-up would read such a folder again.
class FileStaging {
public:
    // `folder` (an existing folder) should be on the disk of the files to be written, such as their
    // folder or one above it; a file whose folder is on another disk is copied there at its commit.
    FileStaging(const FileSystem& files, std::string_view folder);
    ~FileStaging();
    FileStaging(const FileStaging&) = delete;
    FileStaging& operator=(const FileStaging&) = delete;

    // Writes the file's bytes aside. Safe on several threads at once. Throws Failure naming `path`.
    // When a file named `path` exists, the bytes start on their way to the disk at once, and that file is
    // held open until after the commit: a rename over a file makes the file system write out the new
    // file's bytes and free the old file's pages, which would otherwise fall on the thread that commits
    // the files one after the other.
    StagedFile stage(std::string_view path, std::string_view bytes) const;
    // The same for bytes handed over piece by piece: `produce` gives each piece to `put` in turn, so
    // that a large file is written without being held whole. An exception from `produce` leaves
    // nothing staged.
    using PieceSink = std::function<void(std::string_view)>;
    StagedFile stage_pieces(std::string_view path, const std::function<void(const PieceSink& put)>& produce) const;
    // Gives a pending file its name `path`, replacing what had that name, and throws Failure as
    // write_file would; the temporary file is gone afterwards either way. On the thread that owns the
    // order of the writes.
    void commit(StagedFile& file) const;

private:
    const FileSystem& files_;
    // Closes the handles on the files that commits replaced, beside the thread that commits.
    std::unique_ptr<BackgroundQueue> releases_;
    std::filesystem::path parent_;  // where the hidden folder was made
    std::filesystem::path folder_;  // the hidden folder
    std::uintmax_t device_ = 0;     // the disk it is on
};

// Cuts text into lines at CR LF, lone CR or lone LF; clears and refills `out` with views into `text`.
void split_lines(std::string_view text, std::vector<std::string_view>& out);

// The folder part of a path: what stands before its last "/" or "\" (empty when none).
std::string_view folder_of(std::string_view path);
// The name part: what stands after the last "/" or "\".
std::string_view name_of(std::string_view path);

// Letter case as file names ignore it: ASCII and Windows-1252 letters fold to lower case (À to à,
// Œ to œ, Ÿ to ÿ); every other byte stays. No locale is involved.
char fold_name_case(char c);
// `name` with every byte folded so: the key under which names match without regard to case.
std::string folded_name(std::string_view name);
// Whether two Windows-1252 names are the same without regard to case.
bool same_name(std::string_view a, std::string_view b);

// The most bytes a name takes in one folder entry, as the file systems of Linux store it (UTF-8:
// utf8_size of a Windows-1252 name).
inline constexpr std::size_t max_name_bytes = 255;

}  // namespace vd
