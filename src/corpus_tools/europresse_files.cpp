#include "corpus_tools/europresse_files.h"

#include <unordered_set>
#include <utility>

#include "corpus_tools/earlier_files_kept.h"

namespace vd {

namespace {

// Writes done in order on a thread of their own while the reading thread cuts out the next articles:
// each a file written aside, a few system calls whose waits then overlap the work on the text. They
// are handed over a batch at a time, a hand-over costing the two threads more than a small file, and
// at most eight batches wait. Without the thread (`threaded` false) each write is done at once. A
// failed write drops the writes after it and is thrown by the next write handed over or by finish().
BackgroundQueue::Options write_queue(bool threaded) {
    constexpr std::size_t batch = 32;
    return {.threads = threaded ? 1U : 0U, .limit = 8 * batch, .batch = batch};
}

constexpr std::string_view crlf = "\r\n";

}  // namespace

EuropresseFiles::EuropresseFiles(const FileSystem& files, std::string_view corpus, std::string_view stamp,
                                 bool threaded)
    : files_(files), corpus_(corpus), stamp_(stamp), set_(files, corpus_), writes_(write_queue(threaded)) {}

EuropresseFiles::~EuropresseFiles() { writes_.drop(); }

void EuropresseFiles::article(std::string_view name, std::string_view bytes) {
    writes_.post([this, path = corpus_ + "/ARTICLES/" + std::string(name), bytes = std::string(bytes)] {
        if (set_.stage_changed(path, bytes)) ++articles_written_;
    });
}

void EuropresseFiles::journal_day(const std::string& name, std::string_view text) {
    // Names compare without regard to case, as the disk finds them.
    const auto [at, added] = day_of_.try_emplace(folded_name(name), days_.size());
    if (added) {
        days_.push_back({name, std::string(text)});
        return;
    }
    std::string& bytes = days_[at->second].bytes;
    bytes += crlf;
    bytes += text;
}

void EuropresseFiles::commit(std::string_view log) {
    writes_.finish();
    const std::string raw_folder = corpus_ + "/ARCHIVE_BRUT/";
    // The files the folder holds, as the disk lists them now (names compared without regard to case).
    std::unordered_set<std::string> earlier;
    if (files_.folder_exists(raw_folder))
        for (const FolderEntry& entry : files_.list(raw_folder))
            if (!entry.is_folder) earlier.insert(folded_name(entry.name));
    EarlierCopies kept(set_, raw_folder + std::string(europresse_backups), stamp_);
    for (const JournalDay& day : days_) {
        const std::string path = raw_folder + day.name;
        if (earlier.contains(folded_name(day.name))) {
            std::string earlier = files_.read_file(path);
            if (earlier == day.bytes) continue;
            kept.keep(day.name, earlier);
        }
        set_.stage(path, day.bytes);
        ++written_;
    }
    replaced_ = kept.kept();
    backup_folder_ = kept.folder();
    if (set_.stage_changed(corpus_ + "/CONTROLE_PREMIERE_LIGNE.txt", log)) ++written_;
    set_.commit();
    // A run that found no article still leaves the corpus's two folders, as every import does.
    for (const std::string& folder : {corpus_ + "/ARTICLES", corpus_ + "/ARCHIVE_BRUT"})
        if (!files_.folder_exists(folder)) files_.create_folder(folder);
}

}  // namespace vd
