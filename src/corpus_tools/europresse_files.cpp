#include "corpus_tools/europresse_files.h"

#include <utility>

#include "platform/failure.h"
#include "toolkit/backup_folder.h"

namespace vd {

namespace {

// Writes done in order on a thread of their own while the reading thread cuts out the next articles:
// each a file made or appended to, a few system calls whose waits then overlap the work on the text.
// They are handed over a batch at a time, a hand-over costing the two threads more than a small file,
// and at most eight batches wait. Without the thread (`threaded` false) each write is done at once. A
// failed write drops the writes after it and is thrown by the next write handed over or by finish().
BackgroundQueue::Options write_queue(bool threaded) {
    constexpr std::size_t batch = 32;
    return {.threads = threaded ? 1U : 0U, .limit = 8 * batch, .batch = batch};
}

constexpr std::string_view crlf = "\r\n";

}  // namespace

JournalDayFiles::JournalDayFiles(const FileSystem& files, std::string_view corpus, std::string_view stamp, bool threaded)
    : files_(files), folder_(std::string(corpus) + "/ARCHIVE_BRUT/"),
      // A run of the same second kept its files there: this one keeps its own beside them.
      backup_folder_(unused_folder(files, folder_ + "AVANT_EUROPRESSE/" + std::string(stamp)) + "/"),
      raw_(files.folder_files(folder_)),
      writes_(write_queue(threaded)) {
    // Names compare without regard to case, as the disk finds them.
    for (const FolderEntry& entry : files_.list(folder_))
        if (!entry.is_folder) earlier_.insert(folded_name(entry.name));
}

void JournalDayFiles::add(const std::string& name, std::string_view text) {
    std::string key = folded_name(name);
    if (!started_.insert(key).second) {
        std::string bytes(crlf);
        bytes.append(text);
        writes_.post([this, name, bytes = std::move(bytes)] { raw_.append(name, bytes); });
    } else if (earlier_.contains(key)) {
        writes_.post([this, name, bytes = std::string(text)] {
            files_.create_folder(backup_folder_);
            files_.copy_file(folder_ + name, backup_folder_ + name);
            raw_.write(name, bytes);
        });
        ++replaced_;
    } else {
        // A new file: nothing of an earlier run to keep whole, and the next articles are appended.
        writes_.post([this, name, bytes = std::string(text)] { raw_.append(name, bytes); });
    }
}

ArticleFiles::ArticleFiles(const FileSystem& files, const std::string& corpus, bool threaded)
    : files_(files), folder_(corpus + "/ARTICLES"), partial_(corpus + "/.ARTICLES.partiel"),
      writes_(write_queue(threaded)) {
    if (files.folder_exists(folder_)) {
        existing_.emplace(files.folder_files(folder_));
    } else {
        files.remove_folder(partial_);  // left by a run that was stopped
        files.create_folder(partial_);
        aside_.emplace(files.folder_writer(partial_));
    }
}

ArticleFiles::~ArticleFiles() {
    writes_.drop();
    if (!aside_ || placed_) return;
    try {
        files_.remove_folder(partial_);
    } catch (const Failure&) {
        // The failure that stopped the run is the one to report; a later run removes the folder.
    }
}

void ArticleFiles::write(std::string_view name, std::string_view bytes) {
    writes_.post([this, name = std::string(name), bytes = std::string(bytes)] {
        if (aside_)
            aside_->write(name, bytes);
        else
            existing_->write(name, bytes);
    });
}

void ArticleFiles::place() {
    writes_.finish();
    if (!aside_) return;
    files_.rename_folder(partial_, folder_);
    placed_ = true;
}

}  // namespace vd
