#pragma once
// The loop of the commands that rewrite the tagged texts of a list in place (the tagging passes, the
// word-by-word correction), with the texts as one set: each text's new bytes go aside into a
// FileSetCommit rooted at SORVEN_TT, beside the backup of the texts as they were
// (stage_listed_texts_backup), and the caller commits the set once every text (and any report that
// belongs with them) is staged. A full disk or a kill while the texts are staged leaves every text as
// it was, and no backup.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/large_memory.h"
#include "toolkit/backup_folder.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/result_folder.h"
#include "toolkit/spare_buffers.h"

namespace vd {

// For each listed text of `dossier_source` (the root of `set`), on the pool: the text as the run has it
// (what an earlier turn or pass of this set gave it, else the file) read into `text`, rewritten by
// `rewrite(worker, text, out)` into `out` (which gives the text's tallies); then in list order `show(i)`,
// the new bytes staged in `set`, and `keep(i, tallies)`. `buffer(spares)` gives an empty buffer for
// a text or its rewriting. A failure of `rewrite` or of a read part way stages no more: the texts before
// it take their places (as a run text by text left them) and the failure names the texts done and not
// done. A failure to stage (a full disk) is thrown as it is, the set not committed.
template <typename Buffer, typename Rewrite, typename Show, typename Keep>
void rewrite_listed_texts_into(const FileSystem& files, FileSetCommit& set, std::string_view dossier_source,
                               const std::vector<std::string>& tab_liste, unsigned threads,
                               const std::vector<std::uintmax_t>& sizes, Buffer&& buffer, Rewrite&& rewrite,
                               Show&& show, Keep&& keep) {
    using Tallies = std::invoke_result_t<Rewrite&, unsigned, const std::string&, std::string&>;
    struct Rewritten {
        std::string bytes;
        Tallies tallies;
    };
    // The texts done wait for their turn holding their bytes: two a thread, so that their buffers serve
    // again for later texts.
    SpareBuffers<std::string> spare(4 * static_cast<std::size_t>(std::max(threads, 1u)));
    std::size_t finished = 0;
    bool staging = false;
    try {
        for_each_listed_text_on_pool(
            tab_liste, threads, sizes,
            [&](unsigned worker, std::size_t i) {
                const std::string path = text_path(dossier_source, tab_liste[i]);
                std::string text = buffer(spare);
                files.read_file_into(set.pending_file(path), text);
                std::string rewritten = buffer(spare);
                rewritten.clear();
                Tallies tallies = rewrite(worker, text, rewritten);
                spare.give(std::move(text));
                return Rewritten{std::move(rewritten), std::move(tallies)};
            },
            show,
            [&](std::size_t i, Rewritten&& out) {
                staging = true;
                set.stage(text_path(dossier_source, tab_liste[i]), out.bytes);
                staging = false;
                spare.give(std::move(out.bytes));
                keep(i, std::move(out.tallies));
                ++finished;
            },
            FailureReport::as_thrown, 2);
    } catch (const Failure& f) {
        if (staging) throw;
        set.commit();
        throw failure_part_way(f, tab_liste, finished);
    }
}

// The failure `f` of a rewrite whose texts, with their backup (stage_listed_texts_backup), are the set
// `set`: while the set is not decided nothing was written, which the message says; once decided, the
// failure goes as it is.
inline Failure rewrite_failure(const Failure& f, const FileSetCommit& set) {
    if (set.decided() || f.what_failed().ends_with(nothing_written)) return f;
    return Failure(f.what_failed() + std::string(nothing_written), f.file(), f.line());
}

}  // namespace vd
