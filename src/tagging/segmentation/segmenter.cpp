#include "tagging/segmentation/segmenter.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/large_memory.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/result_folder.h"
#include "toolkit/line_cutter.h"
#include "tagging/segmentation/line_segmenter.h"
#include "tagging/segmentation/per_text_index.h"
#include "tagging/segmentation/text_indexer.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "platform/parallel_jobs.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/time_texts.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

namespace {

// Keeps the tagged texts of the list that exist in SORVEN_TT/AVANT_SEGMENTATION/<time stamp>/ as files of
// `result`, the result rooted at SORVEN_TT: the backup takes its place with the new texts, or not at all
// (no folder when there are none).
void keep_tagged_texts(const SegmentationServices& services, ResultFolder& result,
                       const std::vector<std::string>& tab_liste) {
    // A new SORVEN_TT replaces no text. (An existing one had a set a killed run decided completed when
    // the result began: the backup keeps the texts of one run.)
    if (!result.existed()) return;
    const FileSystem& fs = services.files;
    // Beside, never into, the backup of a run of the same second.
    stage_listed_texts_backup(
        result, result.path(), tab_liste,
        unused_folder(fs, result.path() + "/AVANT_SEGMENTATION/" + HORODATAGE(services.clock)), true);
}

}  // namespace

namespace {

// What follows the line `line` of `raw` (a view into it), past its line end.
std::string_view after_line(std::string_view raw, std::string_view line) {
    std::size_t at = static_cast<std::size_t>(line.data() - raw.data()) + line.size();
    if (at < raw.size() && raw[at] == '\r') ++at;
    if (at < raw.size() && raw[at] == '\n') ++at;
    return raw.substr(at);
}

void check_raw_text(std::string_view raw, const std::string& path) {
    if (is_utf16_text(raw)) throw Failure(std::string(utf16_refusal), path);
    raw = without_byte_order_mark(raw);
    LineCutter lines(raw);
    bool header = false;
    long number = 0;
    for (std::string_view line; lines.next(line);) {
        ++number;
        if (!is_text_header(line)) continue;
        header = true;
        // Each text is decided apart from the others: one pasted in UTF-16 after its header would be
        // tagged letter by letter, NULs between them.
        if (is_utf16_text(after_line(raw, line))) throw Failure(std::string(utf16_refusal), path, number + 1);
    }
    // Without a header the text would be tagged but left out of every index.
    if (!header) throw Failure(std::string("texte sans ligne d'en-tête <VRDN_ATTR"_w), path);
}

}  // namespace

namespace {

// Appends the tagged lines of a raw text to `out`, each ended by CR LF; with `split`, each line's tokens
// are cut there as it is written and `after_line(start)` is called before its CR LF, `start` being where
// the line begins in `out`. Returns whether a text of it was read as UTF-8, and its stray bytes.
template <class AfterLine>
RawFileReading segment_lines(std::string_view raw, std::string_view path, const SegmentationTables& tables, std::string& out,
                   LineSplit* split, AfterLine after_line) {
    raw = without_byte_order_mark(raw);
    const std::vector<bool> utf8 = texts_read_as_utf8(raw);
    std::size_t text = 0;
    LineCutter lines(raw);
    LineSegmenter segmenter;
    segmenter.read_as_utf8(utf8[0]);
    long number = 0;
    for (std::string_view line; lines.next(line);) {
        ++number;
        if (line.size() > max_line_bytes) throw Failure("ligne trop longue", std::string(path), number);
        if (is_text_header(line)) segmenter.read_as_utf8(utf8[++text]);
        const std::size_t start = out.size();
        if (split) {
            segmenter.append_segmented_line(line, tables, out, *split);
            after_line(start);
        } else {
            segmenter.append_segmented_line(line, tables, out);
        }
        out += "\r\n";
    }
    return {std::find(utf8.begin(), utf8.end(), true) != utf8.end(), segmenter.losses().stray};
}

}  // namespace

void segment_text(std::string_view raw, std::string_view path, const SegmentationTables& tables,
                  std::string& out) {
    segment_lines(raw, path, tables, out, nullptr, [](std::size_t) {});
}

namespace {

// SEGMENTER_TEXTES up to its first text: refusals, word tables and checks of every raw text.
void begin_segmentation(const SegmentationServices& services, std::string_view lettre_lecteur,
                        std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                        SegmentationTables& tables) {
    require_list_names(tab_liste, dossier_liste);

    const FileSystem& fs = services.files;
    services.progress.show_cleared();
    services.progress.print_status("Segmentation.");
    load_segmentation_tables(fs, lettre_lecteur, tables, services.threads);

    const std::string dossier_source = std::string(dossier_liste) + "/ARCHIVE_BRUT";
    // Every raw text is read and checked before the first write (on every thread; the first fault in list
    // order is the one said).
    require_listed_texts(fs, dossier_source, tab_liste);
    std::vector<std::string> raw(std::max(services.threads, 1u));
    run_jobs(tab_liste.size(), services.threads, [&](unsigned worker, std::size_t i) {
        const std::string source = dossier_source + "/" + tab_liste[i] + ".txt";
        fs.read_file_into(source, raw[worker]);
        check_raw_text(raw[worker], source);
    });
}

// SEGMENTER_TEXTES from its first text on: the tagged texts written into `result` (rooted at SORVEN_TT),
// which the caller commits.
void segment_checked_texts(const SegmentationServices& services, std::string_view dossier_liste,
                           const std::vector<std::string>& tab_liste, SegmentationTables& tables,
                           ResultFolder& result) {
    const FileSystem& fs = services.files;
    const std::string dossier_source = std::string(dossier_liste) + "/ARCHIVE_BRUT";
    const auto total = static_cast<std::int64_t>(tab_liste.size());
    std::size_t finished = 0;
    FirstTurns first_turns;
    WrittenTexts written(tab_liste.size());
    try {
        for_each_listed_text_on_pool(
            tab_liste, services.threads, listed_text_sizes(fs, dossier_source, tab_liste),
            [&](unsigned, std::size_t i) {
                const std::string source = dossier_source + "\\" + tab_liste[i] + ".txt";
                const std::string text = fs.read_file(source);
                std::string tagged_text;
                reserve_large(tagged_text, text.size() * 3);
                segment_text(text, source, tables, tagged_text);
                // Each thread writes its text aside; a text listed twice gives the same bytes at each turn.
                if (first_turns.take(tab_liste[i])) {
                    try {
                        result.write(tab_liste[i] + ".txt", tagged_text);
                    } catch (const Failure&) {
                        written.mark(i, WrittenTexts::write_failed);
                        throw;
                    }
                    written.mark(i, WrittenTexts::written);
                }
                return i;
            },
            [&](std::size_t i) {
                draw_file_progress(services.progress, "Segmentation.", static_cast<std::int64_t>(i) + 1, total);
            },
            [&](std::size_t, std::size_t) { ++finished; }, FailureReport::as_thrown);
    } catch (const Failure& f) {
        tables.formes_connues.clear_lettered_buckets();
        if (written.failed_to_write(finished)) throw;
        // A text that cannot be segmented leaves those before it written, as a run text by text did.
        written.discard_after(finished, tab_liste, result, true);
        result.commit();
        throw failure_part_way(f, tab_liste, finished);
    }
    tables.formes_connues.clear_lettered_buckets();
}

}  // namespace

void SEGMENTER_TEXTES(const SegmentationServices& services, std::string_view lettre_lecteur,
                      std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                      SegmentationTables& tables) {
    begin_segmentation(services, lettre_lecteur, dossier_liste, tab_liste, tables);
    ResultFolder result(services.files, std::string(dossier_liste) + "/SORVEN_TT");
    keep_tagged_texts(services, result, tab_liste);
    segment_checked_texts(services, dossier_liste, tab_liste, tables, result);
    result.commit();
}

std::optional<Failure> segment_and_index_text(std::string_view raw, std::string_view path,
                                              const SegmentationTables& tables, std::string& out,
                                              TextIndexer& indexer, std::string_view tagged_path,
                                              IndexFiles& index, RawFileReading* reading) {
    LineSplit split;
    std::optional<Failure> index_failure;
    indexer.begin(tagged_path, index);
    index.reserve_for_raw(without_byte_order_mark(raw).size());
    // Each raw line gives one line of the tagged text, so the indexer counts the same lines as it would
    // reading that text back.
    const RawFileReading read = segment_lines(raw, path, tables, out, &split, [&](std::size_t start) {
        if (index_failure) return;
        try {
            indexer.add_line(std::string_view(out).substr(start), split, index);
        } catch (const Failure& f) {
            index_failure = f;
        }
    });
    if (reading) *reading = read;
    if (!index_failure) indexer.end(index);
    return index_failure;
}

SegmentationReading segment_and_index(const SegmentationServices& services, std::string_view lettre_lecteur,
                          std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                          SegmentationTables& tables) {
    begin_segmentation(services, lettre_lecteur, dossier_liste, tab_liste, tables);

    const FileSystem& fs = services.files;
    const std::string dossier_source = std::string(dossier_liste) + "/ARCHIVE_BRUT";
    const std::string dossier_sortie = std::string(dossier_liste) + "/SORVEN_TT";
    // The tagged texts and their index files take their places together at the end: a new SORVEN_TT
    // is written aside and takes its name, an existing one takes its files as one set. A full disk
    // leaves the corpus as it was.
    ResultFolder result(fs, dossier_sortie);
    keep_tagged_texts(services, result, tab_liste);
    // One indexer per thread, each with the short frequent forms. Without them the indexing fails as
    // its own pass would, once the segmentation is done.
    std::vector<TextIndexer> indexers(services.threads < 1 ? 1 : services.threads);
    try {
        for (TextIndexer& indexer : indexers) indexer.lexicon().load_short_forms(fs, resource_prefix(lettre_lecteur));
    } catch (const Failure&) {
        segment_checked_texts(services, dossier_liste, tab_liste, tables, result);
        result.commit();
        throw;
    }

    const auto total = static_cast<std::int64_t>(tab_liste.size());
    struct Done {
        std::optional<Failure> index_failure;
        RawFileReading reading;
        bool first_turn = false;
    };
    SpareBuffers<std::string> raw_texts;
    SpareBuffers<std::string> tagged_texts;
    SpareBuffers<IndexFiles> index_files;
    // The indexing stops at its first failure; the segmentation goes on to the end of the list.
    std::optional<Failure> index_failure;
    std::size_t index_stopped = tab_liste.size();
    SegmentationReading read;
    std::size_t finished = 0;
    FirstTurns first_turns;
    WrittenTexts written(tab_liste.size());
    try {
        for_each_listed_text_on_pool(
            tab_liste, static_cast<unsigned>(indexers.size()), listed_text_sizes(fs, dossier_source, tab_liste),
            [&](unsigned worker, std::size_t i) {
                const std::string source = dossier_source + "\\" + tab_liste[i] + ".txt";
                const std::string tagged_path = dossier_sortie + "\\" + tab_liste[i] + ".txt";
                std::string raw = raw_texts.take();
                fs.read_file_into(source, raw);
                std::string tagged = tagged_texts.take();
                tagged.clear();
                // A tagged text comes to about three and a half times its raw text.
                reserve_large(tagged, raw.size() * 4 + 4096);
                IndexFiles index = index_files.take();
                Done done;
                done.index_failure = segment_and_index_text(raw, source, tables, tagged, indexers[worker], tagged_path,
                                                            index, &done.reading);
                raw_texts.give(std::move(raw));
                // Each thread writes its text's files aside; a text listed twice gives the same files at
                // each turn. Index files that come after the first failure of the indexing are taken
                // back in their turn.
                done.first_turn = first_turns.take(tab_liste[i]);
                if (done.first_turn) {
                    try {
                        result.write(tab_liste[i] + ".txt", tagged);
                        if (!done.index_failure) write_index_files(result, tab_liste[i], index);
                    } catch (const Failure&) {
                        written.mark(i, WrittenTexts::write_failed);
                        throw;
                    }
                    written.mark(i, WrittenTexts::written);
                }
                tagged_texts.give(std::move(tagged));
                index_files.give(std::move(index));
                return done;
            },
            [&](std::size_t i) {
                draw_file_progress(services.progress, "Segmentation.", static_cast<std::int64_t>(i) + 1, total);
            },
            [&](std::size_t i, Done&& done) {
                if (done.reading.utf8) ++read.utf8_files;
                read.stray += done.reading.stray;
                if (!index_failure) {
                    if (done.index_failure) {
                        index_failure = std::move(done.index_failure);
                        index_stopped = i;
                    }
                } else if (done.first_turn && !done.index_failure) {
                    discard_index_files(result, tab_liste[i]);
                }
                ++finished;
            },
            FailureReport::as_thrown);
    } catch (const Failure& f) {
        tables.formes_connues.clear_lettered_buckets();
        if (written.failed_to_write(finished)) throw;
        // A text that cannot be segmented leaves those before it written, with their index files, as a
        // run text by text did.
        written.discard_after(finished, tab_liste, result, true);
        make_index_folders(result);
        result.commit();
        throw failure_part_way(f, tab_liste, finished);
    }
    tables.formes_connues.clear_lettered_buckets();
    make_index_folders(result);
    result.commit();

    // The indexing's own pass came after the segmentation: its progress is drawn as that pass drew it,
    // up to the text where it fails.
    services.progress.show_cleared();
    services.progress.print_status("Indexation.");
    const std::size_t drawn = index_failure ? index_stopped + 1 : tab_liste.size();
    for (std::size_t i = 0; i < drawn; ++i)
        draw_file_progress(services.progress, "Segmentation.", static_cast<std::int64_t>(i) + 1, total);
    if (index_failure) throw failure_part_way(*index_failure, tab_liste, index_stopped);
    return read;
}

}  // namespace vd
