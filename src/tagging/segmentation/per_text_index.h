#pragma once
// The per-text index folders of a corpus: for every text of a list, the seven files that
// TextIndexer makes from its tagged text, under SORVEN_TT of the corpus folder.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unordered_set>
#include <utility>

#include "platform/files.h"
#include "toolkit/result_folder.h"
#include "toolkit/spare_buffers.h"
#include "tagging/segmentation/progress.h"
#include "tagging/segmentation/text_indexer.h"

namespace vd {

struct IndexingServices {
    const FileSystem& files;
    ProgressBoxes& progress;
    unsigned threads = 1;  // the texts are indexed on this many threads, written in list order
};

// Indexes the tagged texts SORVEN_TT/<name>.txt of the corpus folder `dossier_liste` for every name of
// `tab_liste` (plain file names without ".txt"), in list order, into SORVEN_TT/<folder>/<name>.txt for
// the seven index folders, which are created when missing (even for an empty list). The short frequent
// forms come from the resource folder of drive `lettre_lecteur`.
//
// The files of every text take their places together once every text is indexed (a ResultFolder
// rooted at SORVEN_TT), so that a full disk leaves every index file as it was, and says that nothing
// was written. Throws vd::Failure for a name that is not a plain file name (before anything is read or
// written), a missing "courts_frequents.txt" (before anything is written), a missing tagged text
// (naming it), or a text whose counts pass the limits of the index format (naming it and the line):
// for the last two, the files of the texts before it take their places, as a run text by text left
// them, and the failure names the texts done and not done.
//
// The seven index files of one text, given to `result` (rooted at SORVEN_TT) under their folders.
void write_index_files(ResultFolder& result, std::string_view name, const IndexFiles& files);
// The seven index folders, made with the result even when no file goes into one.
void make_index_folders(ResultFolder& result);

// The names of a list met for the first time (letter case aside, as file names): a text listed twice
// gives the same files at each turn, which take the spelling of its first.
// Safe on several threads at once.
class FirstTurns {
public:
    // Whether `name` is met for the first time.
    bool take(std::string_view name) {
        std::string folded = folded_name(name);
        const std::lock_guard lock(mutex_);
        return seen_.insert(std::move(folded)).second;
    }

private:
    std::mutex mutex_;
    std::unordered_set<std::string> seen_;
};

// What each text of a run whose threads write their files aside did with them, for a failure part way:
// the files of texts after the one that failed are taken back. Safe on several threads at once, each
// text marked by one.
class WrittenTexts {
public:
    enum Mark : char { none, written, write_failed };
    explicit WrittenTexts(std::size_t count) : marks_(std::make_unique<std::atomic<char>[]>(count)), count_(count) {}
    void mark(std::size_t i, Mark m) { marks_[i].store(m); }
    bool failed_to_write(std::size_t i) const { return i < count_ && marks_[i].load() == write_failed; }
    // Takes back from `result` the files written for the texts after `stopped`: the tagged text when
    // `tagged`, and the index files.
    void discard_after(std::size_t stopped, const std::vector<std::string>& tab_liste, ResultFolder& result,
                       bool tagged) const;

private:
    std::unique_ptr<std::atomic<char>[]> marks_;
    std::size_t count_;
};

// Takes back from `result` the index files of the text `name`.
void discard_index_files(ResultFolder& result, std::string_view name);

void INDEXER_TEXTES(const IndexingServices& services, std::string_view lettre_lecteur,
                    std::string_view dossier_liste, const std::vector<std::string>& tab_liste);

}  // namespace vd
