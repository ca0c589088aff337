#pragma once
// What the press import ("Europresse") writes while it reads: the journal-day files of ARCHIVE_BRUT and
// the article files of ARTICLES, each written in order on a thread of its own when the run has threads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/background_queue.h"
#include "platform/files.h"

namespace vd {

// The journal-day files of ARCHIVE_BRUT: the first article a run writes into one starts it anew (after
// a copy of what an earlier run left there, into ARCHIVE_BRUT/AVANT_EUROPRESSE/<stamp>); the next ones
// are appended.
class JournalDayFiles {
public:
    JournalDayFiles(const FileSystem& files, std::string_view corpus, std::string_view stamp, bool threaded);

    // `name`: the file name; `text`: the header line, CR LF and the body.
    void add(const std::string& name, std::string_view text);

    // Returns once every file is written.
    void finish() { writes_.finish(); }

    std::int64_t replaced() const { return replaced_; }
    // The backup folder, without its final "/".
    std::string_view backup_folder() const { return std::string_view(backup_folder_).substr(0, backup_folder_.size() - 1); }

private:
    const FileSystem& files_;
    std::string folder_;
    std::string backup_folder_;
    std::unordered_set<std::string> earlier_;  // the files ARCHIVE_BRUT held before the run
    std::unordered_set<std::string> started_;  // those this run has started
    // Only this import writes into ARCHIVE_BRUT while it runs: its files are reached without a look-up
    // of the folder for each article.
    FolderFiles raw_;
    std::int64_t replaced_ = 0;
    // Last: it ends before what its writes use; the writes not begun when a run fails are dropped.
    BackgroundQueue writes_;
};

// The article files. A run that finds no ARTICLES folder builds it aside, in CORPUS/.ARTICLES.partiel,
// and gives it its name once every article is written: each file is then written once, and a run
// stopped half way leaves no ARTICLES folder. Otherwise each article file replaces its namesake
// through a temporary file.
class ArticleFiles {
public:
    ArticleFiles(const FileSystem& files, const std::string& corpus, bool threaded);
    ArticleFiles(const ArticleFiles&) = delete;
    ArticleFiles& operator=(const ArticleFiles&) = delete;
    ~ArticleFiles();

    void write(std::string_view name, std::string_view bytes);

    // Gives a folder built aside its name, once every file is written.
    void place();

private:
    const FileSystem& files_;
    std::string folder_;
    std::string partial_;
    std::optional<FolderWriter> aside_;
    std::optional<FolderFiles> existing_;
    bool placed_ = false;
    BackgroundQueue writes_;  // last: it ends before what its writes use
};

}  // namespace vd
