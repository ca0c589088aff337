#pragma once
// What the press import ("Europresse") writes: the article files of ARTICLES, the journal-day files of
// ARCHIVE_BRUT and the log CONTROLE_PREMIERE_LIGNE.txt, given their bytes as one set (see
// FileSetCommit), so that a full disk or a failure part way leaves the corpus as it was, and a run over
// the same exports rewrites nothing an earlier run wrote.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/background_queue.h"
#include "platform/files.h"
#include "toolkit/file_set_commit.h"

namespace vd {

// Where a run keeps the journal-day files it replaces, from ARCHIVE_BRUT: a folder of the run's time
// stamp in it.
inline constexpr std::string_view europresse_backups = "AVANT_EUROPRESSE";

class EuropresseFiles {
public:
    // With `threaded`, the article files are written aside on a thread of their own while the reading
    // thread cuts out the next articles.
    EuropresseFiles(const FileSystem& files, std::string_view corpus, std::string_view stamp, bool threaded);
    EuropresseFiles(const EuropresseFiles&) = delete;
    EuropresseFiles& operator=(const EuropresseFiles&) = delete;
    ~EuropresseFiles();

    // The article file `name` of ARTICLES, written aside unless it holds `bytes` already.
    void article(std::string_view name, std::string_view bytes);
    // An article for the journal-day file `name` of ARCHIVE_BRUT (`text`: the header line, CR LF and
    // the body): the run's first article of the file starts it, the next ones follow an empty line.
    void journal_day(const std::string& name, std::string_view text);

    // Gives the set its place with the log `log`: a journal-day file that held other bytes is copied
    // first into ARCHIVE_BRUT/AVANT_EUROPRESSE/<stamp> (a folder of its own when that one is taken),
    // as a file of the same set (EarlierCopies); a file that holds its new bytes already is left as it is.
    void commit(std::string_view log);

    // Journal-day files of an earlier run that this one replaced, and where their earlier bytes are.
    std::int64_t replaced() const { return replaced_; }
    const std::string& backup_folder() const { return backup_folder_; }
    // Files given new bytes (backups left out).
    std::int64_t written() const { return written_ + articles_written_; }
    // Files of an import killed once its set was decided, given their bytes before this run began, and
    // the paths of that set from the corpus folder.
    std::int64_t completed_earlier() const { return static_cast<std::int64_t>(set_.completed_earlier()); }
    const std::vector<std::string>& completed_set() const { return set_.completed_set(); }

private:
    struct JournalDay {
        std::string name;  // as the run's first article of it spells it
        std::string bytes;
    };

    const FileSystem& files_;
    std::string corpus_;
    std::string stamp_;
    FileSetCommit set_;
    std::vector<JournalDay> days_;
    std::unordered_map<std::string, std::size_t> day_of_;  // folded name -> index in days_
    std::int64_t replaced_ = 0;
    std::int64_t written_ = 0;
    std::int64_t articles_written_ = 0;  // counted by the writing thread
    std::string backup_folder_;
    // Last: it ends before what its writes use; the writes not begun when a run fails are dropped.
    BackgroundQueue writes_;
};

}  // namespace vd
