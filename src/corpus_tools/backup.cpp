#include "corpus_tools/backup.h"

#include <set>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/backup_folder.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/folder_listing.h"
#include "toolkit/made_folders.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"

namespace vd {

namespace {

constexpr BackupMoment seconds_of_day = 24 * 3600;

BackupMoment day_moment(int year, int month, int day) {
    return ((static_cast<BackupMoment>(year) * 12 + (month - 1)) * 31 + (day - 1)) * seconds_of_day;
}

std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void append_two(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_drive_path(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

// "d:" or "d:/": a drive's root, which is there whenever its letter is mapped.
bool is_drive_root(std::string_view path) {
    return is_drive_path(path) && (path.size() == 2 || (path.size() == 3 && is_separator(path[2])));
}

// Pieces of a path cut at "/" and "\", empty pieces dropped except the first (the drive, or the empty
// text before the root of a native path).
std::vector<std::string_view> path_pieces(std::string_view path) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !is_separator(path[i])) continue;
        if (pieces.empty() || i > start) pieces.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

std::string folded(std::string_view path) {
    std::string out;
    for (char c : path) out += is_separator(c) ? '\\' : fold_name_case(c);
    return out;
}

}  // namespace

std::optional<BackupMoment> parse_backup_record(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    if (!year || !month || !day || text[4] != '/' || text[7] != '/' || *month < 1 || *month > 12 || *day < 1 ||
        *day > 31)
        return std::nullopt;
    if (text.size() == 10) return day_moment(*year, *month, *day) + seconds_of_day;
    const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':' || !hour || !minute || !second)
        return std::nullopt;
    return day_moment(*year, *month, *day) + *hour * 3600 + *minute * 60 + *second;
}

std::string backup_record_text(const LocalTime& start) {
    std::string out = format_whole(start.year);
    out += '/';
    append_two(out, start.month);
    out += '/';
    append_two(out, start.day);
    out += ' ';
    append_two(out, start.hour);
    out += ':';
    append_two(out, start.minute);
    out += ':';
    append_two(out, start.second);
    return out;
}

BackupMoment backup_moment(const FileTime& t) {
    return day_moment(t.year, t.month, t.day) + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string backup_display_path(std::string_view path) {
    while (path.size() > 1 && is_separator(path.back()) && !(path.size() == 3 && is_drive_path(path)))
        path.remove_suffix(1);
    std::string out(path);
    if (is_drive_path(path)) {
        for (std::size_t i = 2; i < out.size(); ++i)
            if (out[i] == '/') out[i] = '\\';
        // "d:\" stays the drive's root; "d:" alone becomes it.
        if (out.size() == 2) out += '\\';
    }
    return out;
}

std::vector<std::string> backup_candidates(const FileSystem& files, std::string_view racine_sauvegarde,
                                           std::string_view dossier_documents) {
    std::vector<std::string> folders;
    if (files.folder_exists(racine_sauvegarde)) {
        std::string root = backup_display_path(racine_sauvegarde);
        if (!root.empty() && !is_separator(root.back())) root += is_drive_path(root) ? '\\' : '/';
        for (const FolderEntry& e : files.list(racine_sauvegarde))
            if (e.is_folder) folders.push_back(root + e.name);
    }
    folders.push_back(backup_display_path(dossier_documents));
    return folders;
}

namespace {

// The drive root of a drive-letter path ("e:/"); empty for any other path.
std::string drive_root(std::string_view path) {
    return is_drive_path(path) ? std::string(path.substr(0, 2)) + "/" : std::string();
}

// Refuses a symbolic link among the folders below the drive's root on the way to `path`: what went
// through a link at e:/SAUVEGARDES would land wherever it points, out of the backup drive.
void refuse_links_on_the_way(const FileSystem& files, std::string_view path) {
    if (const std::string root = drive_root(path); !root.empty()) files.refuse_links_below(root, path);
}

// The folder below which both the day's folder `day` and the record file `record_file` stand when they
// are on one drive ("c:/SAUVEGARDES" for c:/SAUVEGARDES/<day> and c:/SAUVEGARDES/INFO_SAUVEGARDES.txt,
// "c:/" for a record elsewhere on c), with the path of each below it; nothing when they are on two
// drives, or when a "." or ".." of the record's setting makes its place unclear.
struct SharedFolder {
    std::string root, day, record;
};
std::optional<SharedFolder> shared_folder(std::string_view day, std::string_view record_file) {
    const std::vector<std::string_view> a = path_pieces(day);
    const std::vector<std::string_view> b = path_pieces(record_file);
    if (a.empty() || b.size() < 2 || !is_drive_path(a.front()) || !same_name(a.front(), b.front())) return std::nullopt;
    for (const std::string_view piece : b)
        if (piece == "." || piece == "..") return std::nullopt;
    std::size_t common = 1;
    // The day's own name is never part of the root: the record goes beside the day's folder, not in it.
    while (common + 1 < a.size() && common + 1 < b.size() && same_name(a[common], b[common])) ++common;
    const auto joined = [](const std::vector<std::string_view>& pieces, std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t i = from; i < to; ++i) {
            if (!out.empty()) out += '/';
            out += pieces[i];
        }
        return out;
    };
    SharedFolder shared;
    shared.root = std::string(a.front()) + "/" + joined(a, 1, common);
    shared.day = joined(a, common, a.size());
    shared.record = joined(b, common, b.size());
    return shared;
}

// The folders of the record file that are missing, from the highest down.
std::vector<std::string_view> missing_record_folders(const FileSystem& files, std::string_view record_file) {
    std::vector<std::string_view> missing;
    for (std::string_view f = folder_of(record_file); !f.empty() && !is_drive_root(f) && !files.folder_exists(f);) {
        missing.push_back(f);
        const std::string_view parent = folder_of(f);
        if (parent.size() >= f.size()) break;
        f = parent;
    }
    return {missing.rbegin(), missing.rend()};
}

}  // namespace

BackupCopy run_backup(const FileSystem& files, const std::vector<std::string>& folders, std::string_view record_file,
                      char lettre, const LocalTime& start, std::string_view texte_horodatage) {
    std::string day(1, lettre);
    day += ":/SAUVEGARDES/";
    day += texte_horodatage.substr(0, 8);
    // On the record's drive, the day's folder and the record are one set: what a killed run decided
    // there is completed first, so that the record read and the day's folder chosen are those it left.
    refuse_links_on_the_way(files, day + "/");
    refuse_links_on_the_way(files, record_file);
    const std::optional<SharedFolder> shared = shared_folder(day, record_file);
    if (shared && files.folder_exists(shared->root)) finish_file_set(files, shared->root);

    std::optional<BackupMoment> last;
    if (files.file_exists(record_file)) {
        const std::string record = files.read_file(record_file);
        std::string_view first_line = record;
        first_line = first_line.substr(0, first_line.find_first_of("\r\n"));
        // An empty record (a run of older days stopped before its end) is no record.
        if (!first_line.empty()) last = parse_backup_record(first_line);
        if (!first_line.empty() && !last) throw Failure("fichier d'information des sauvegardes illisible", std::string(record_file), 1);
    }

    // Every tree is walked before the first copy, so that a target inside a ticked tree is not walked.
    std::vector<std::string> walked;
    std::set<std::string> seen;
    for (const std::string& folder : folders)
        for (std::string& f : LISTER_ARBORESCENCE(files, backup_display_path(folder)))
            if (seen.insert(folded(f)).second) walked.push_back(std::move(f));

    BackupCopy copy;
    // A second backup of the day goes beside the first, which stays as it was; the day's folder appears
    // whole, with every file copied, or not at all.
    copy.folder = unused_folder(files, day);
    // Copies every file changed since the last run into `target`, below `below` ("" or ".../").
    const auto copy_changed = [&](ResultFolder& target, std::string_view below) {
        std::string bytes;
        for (const std::string& folder : walked) {
            for (const FolderEntry& e : files.list(folder)) {
                if (e.is_folder || (last && backup_moment(e.modified) < *last)) continue;
                std::string name(below);
                const std::vector<std::string_view> pieces = path_pieces(folder);
                for (std::size_t i = 1; i < pieces.size(); ++i) {
                    // A "." or ".." of a folder setting never leads the copy out of the day's folder.
                    if (pieces[i] == "." || pieces[i] == "..") continue;
                    name += pieces[i];
                    name += '/';
                }
                name += e.name;
                files.read_file_into(folder + "\\" + e.name, bytes);
                target.write(name, bytes);
                ++copy.copied;
            }
        }
    };
    if (shared) {
        // The day's folder (under its own name, "_2" included) and the record in one result rooted
        // where both stand: a full disk or a failure leaves neither, a kill leaves neither or a set the
        // next run completes, whether c:/SAUVEGARDES was there or is made with them.
        const SharedFolder placed = *shared_folder(copy.folder, record_file);
        ResultFolder target(files, placed.root);
        copy_changed(target, placed.day + "/");
        target.write(placed.record, backup_record_text(start));
        target.commit();
        return copy;
    }
    ResultFolder target(files, copy.folder);
    copy_changed(target, "");

    // The record's new bytes take their room before the backup takes its name, and their name after
    // it: a full disk leaves neither (the next run copies the same files, into the same folder), and
    // nothing but a failed rename can leave the backup without its record, which the failure then says.
    // The record's folders made for it go again when it cannot be written.
    MadeFolders made(files);
    std::string aside;
    try {
        for (const std::string_view f : missing_record_folders(files, record_file)) made.make(f);
        aside = files.create_temporary_folder(folder_of(record_file));
        files.write_file(aside + "/" + std::string(name_of(record_file)), backup_record_text(start));
    } catch (const Failure& failure) {
        // Named by the record, not by its place aside.
        const std::string named = aside.empty() ? failure.file() : std::string(record_file);
        if (!aside.empty()) files.remove_folder(aside);
        throw Failure(failure.what_failed() + std::string(nothing_written), named);
    }
    try {
        target.commit();
    } catch (const Failure&) {
        files.remove_folder(aside);
        throw;
    }
    try {
        files.move_file(aside + "/" + std::string(name_of(record_file)), record_file);
    } catch (const Failure& failure) {
        files.remove_folder(aside);
        if (copy.copied == 0) throw;
        throw Failure(failure.what_failed() + std::string(" ; la sauvegarde est écrite dans "_w) +
                          shown_path(files, copy.folder) + std::string(", mais sa date n'est pas notée"_w),
                      std::string(record_file));
    }
    files.remove_folder(aside);
    return copy;
}

}  // namespace vd
