/*
 * Tags the texts of a list with the dictionary, lifts ambiguities by context, and commits texts,
 * backup and reports as one set of files. run_automatic_pass checks the list, loads the resources,
 * then picks a route: both steps on each text in one reading, or, when a text is listed twice, the
 * dictionary step over the whole list and then the context step. Either way each thread works with
 * its own objects, and the tallies and ambiguity logs are merged in list order, because the
 * positions of a text depend on the texts before it.
 */
#include "tagging/autotag/automatic_pass.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/large_memory.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"
#include "toolkit/backup_folder.h"
#include "toolkit/list_choice.h"
#include "toolkit/line_cutter.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/spare_buffers.h"
#include "toolkit/text_set_rewrite.h"
#include "toolkit/file_set_commit.h"

namespace vd {

namespace {

// Names are compared as folded_name gives them, so two spellings that fold alike count as one
// text. The answer chooses the route in run_automatic_pass.
bool names_a_text_twice(const std::vector<std::string>& tab_liste) {
    std::unordered_set<std::string> seen;
    for (const std::string& name : tab_liste)
        if (!seen.insert(folded_name(name)).second) return true;
    return false;
}

void add_counts(DictionaryCounts& sum, const DictionaryCounts& more) {
    sum.nb_etiquetages_univoques += more.nb_etiquetages_univoques;
    sum.nb_etiquetages_pluriels += more.nb_etiquetages_pluriels;
    sum.nb_formes_non_identifiees += more.nb_formes_non_identifiees;
}

void add_counts(ContextCounts& sum, const ContextCounts& more) {
    sum.nb_identifications += more.nb_identifications;
    sum.nb_simplifications += more.nb_simplifications;
    sum.nb_cas_soumis += more.nb_cas_soumis;
    // More than a statistic: the running sum is also the offset that moves the next text's
    // ambiguous words to their place in the corpus.
    sum.nb_positions += more.nb_positions;
}

// The one loop of the pass over the listed texts of `dossier_source`, for each of its steps: each text
// read into a spare buffer, rewritten by `rewrite(worker, text, out)` and staged into `set`; then in list
// order `show(i)` and `keep(i, tallies)`.
template <typename Rewrite, typename Show, typename Keep>
void rewrite_listed_texts(const FileSystem& files, FileSetCommit& set, std::string_view dossier_source,
                          const std::vector<std::string>& tab_liste, unsigned threads, Rewrite&& rewrite, Show&& show,
                          Keep&& keep) {
    rewrite_listed_texts_into(
        files, set, dossier_source, tab_liste, threads, listed_text_sizes(files, dossier_source, tab_liste),
        [](SpareBuffers<std::string>& spare) { return spare.take(); },
        [&](unsigned worker, const std::string& text, std::string& rewritten) {
            // Room for the text and half as much again, since tagging lengthens it: 4,000 bytes
            // reserve 6,000. This is no limit on what the rewriting may append.
            reserve_large(rewritten, text.size() + text.size() / 2);
            return rewrite(worker, text, rewritten);
        },
        show, keep);
}

// The dictionary step over the texts, staged into `set`.
DictionaryCounts apply_dictionary(const FileSystem& files, FileSetCommit& set, const DictionaryTable& table,
                                  std::string_view dossier_source, const std::vector<std::string>& tab_liste,
                                  PassDisplay& display, unsigned threads) {
    // One application for each worker number, so no two threads share counts; the table is shared
    // and only read. A thread count of 0 still gives one worker.
    std::vector<std::unique_ptr<DictionaryApplication>> applications;
    for (unsigned w = 0; w < std::max(threads, 1u); ++w) applications.push_back(std::make_unique<DictionaryApplication>(table));
    DictionaryCounts counts;
    rewrite_listed_texts(
        files, set, dossier_source, tab_liste, threads,
        [&](unsigned worker, const std::string& text, std::string& rewritten) {
            DictionaryApplication& application = *applications[worker];
            // An application serves many texts, and its counts are added up text by text. Without
            // the reset, texts of 40 and 25 cases would report 40 and 65, a sum of 105 instead of
            // 65.
            application.reset_counts();
            application.rewrite_text(text, rewritten);
            return application.counts();
        },
        [&](std::size_t i) { display.text_started(i + 1, tab_liste.size()); },
        [&](std::size_t, DictionaryCounts text_counts) { add_counts(counts, text_counts); });
    return counts;
}

// The context step over the texts as `set` has them, staged into it with its four reports.
ContextCounts lift_by_context(const FileSystem& files, FileSetCommit& set, const ContextResources& resources,
                              std::string_view dossier_source, const std::vector<std::string>& tab_liste,
                              PassDisplay& display, unsigned threads) {
    display.context_pass_started();
    // Each thread's pass logs the ambiguous words of its text with positions counted from the text's
    // start; the logs enter the index in list order, moved on by the positions of the texts before.
    struct Worker {
        // The pass writes into the log it is given here, so `log` must stay declared before
        // `pass`: members are built in order of declaration. Holding each Worker by pointer keeps
        // its log at one address while the vector grows.
        explicit Worker(const ContextResources& resources) : pass(resources, log) {}
        AmbiguityLog log;
        ContextPass pass;
    };
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned w = 0; w < std::max(threads, 1u); ++w) workers.push_back(std::make_unique<Worker>(resources));
    AmbiguityIndex index;
    ContextCounts counts;
    struct Tallies {
        ContextCounts counts;
        AmbiguityLog log;
    };
    rewrite_listed_texts(
        files, set, dossier_source, tab_liste, threads,
        [&](unsigned worker, const std::string& text, std::string& rewritten) {
            Worker& w = *workers[worker];
            w.pass.reset_counts();
            w.log.clear();
            w.pass.rewrite_text(text, rewritten);
            // The log is copied out because the pass goes on writing into the worker's own one,
            // which is cleared for the next text.
            return Tallies{w.pass.counts(), w.log};
        },
        [](std::size_t) {},
        [&](std::size_t, Tallies out) {
            // Replay comes before the addition, while nb_positions still covers the earlier texts
            // alone. After a first text of 500 positions, position 3 of the second enters as 503;
            // in the other order, the first text would be moved on by its own 500.
            out.log.replay(index, counts.nb_positions);
            add_counts(counts, out.counts);
        });
    // The reports can be made only now, when every text's log has been replayed: class numbers,
    // counts and sort order depend on the whole list.
    index.stage_reports(set, dossier_source);
    return counts;
}

// Commits `set`; a failure says whether the texts changed.
void commit_texts(FileSetCommit& set) {
    try {
        set.commit();
    } catch (const Failure& f) {
        throw rewrite_failure(f, set);
    }
}

}  // namespace

void rewrite_text_in_one_pass(DictionaryApplication& dictionary, ContextPass& context, std::string_view text,
                              OnePassBuffers& buffers, std::string& out) {
    std::string& line = buffers.line;
    WrittenLine& written = buffers.written;
    // The dictionary's lines hold no line break of their own (they are made of one line's pieces and of
    // dictionary fields, themselves cut at line breaks), so the context pass would cut its text into
    // exactly these lines, the empty ones aside.
    LineCutter lines(text);
    // The break goes before every line but the first one kept, so empty lines leave no trace: "a",
    // an empty line and "b" come out as two lines joined by a single CR LF.
    bool first = true;
    for (std::string_view piece; lines.next(piece);) {
        if (piece.empty()) continue;
        // The buffer still holds the previous line, perhaps of another text, since it is kept to
        // reuse its memory.
        line.clear();
        dictionary.rewrite_line(piece, line, &written);
        if (line.empty()) continue;
        if (!first) out.append("\r\n");
        first = false;
        // `written` describes the tokens of `line` as the call above left them, so the two must
        // come from the same call and `line` must not be edited in between.
        context.rewrite_line(line, written, out);
    }
}

AutomaticPassResult apply_dictionary_and_context(const FileSystem& files, const DictionaryTable& table,
                                                       const ContextResources& resources,
                                                       std::string_view dossier_source,
                                                       std::string_view dossier_sortie,
                                                       const std::vector<std::string>& tab_liste, PassDisplay& display,
                                                       unsigned threads) {
    // One thread's tools for both steps. `log` stands before `context` because the context pass is
    // built on it and members are built in order of declaration.
    struct Worker {
        Worker(const DictionaryTable& table, const ContextResources& resources)
            : dictionary(table), context(resources, log) {}
        DictionaryApplication dictionary;
        AmbiguityLog log;
        ContextPass context;
        OnePassBuffers buffers;
    };
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned w = 0; w < std::max(threads, 1u); ++w) workers.push_back(std::make_unique<Worker>(table, resources));
    AmbiguityIndex index;
    AutomaticPassResult result;
    struct Tallies {
        DictionaryCounts dictionary;
        ContextCounts context;
        AmbiguityLog log;
    };
    // Nothing takes its final name until the commit at the end: backup, texts and reports are only
    // staged before that, so a failure on the way leaves the folder's texts as they were.
    FileSetCommit set(files, std::string(dossier_source));
    try {
        stage_listed_texts_backup(set, dossier_source, tab_liste, dossier_sortie);
        rewrite_listed_texts(
            files, set, dossier_source, tab_liste, threads,
            [&](unsigned worker, const std::string& text, std::string& rewritten) {
                Worker& w = *workers[worker];
                w.dictionary.reset_counts();
                w.context.reset_counts();
                w.log.clear();
                rewrite_text_in_one_pass(w.dictionary, w.context, text, w.buffers, rewritten);
                Tallies out{w.dictionary.counts(), w.context.counts(), {}};
                // Hands the filled log over without copying its bytes and leaves the worker an
                // empty one. The context pass stays bound to w.log, whose address does not change.
                std::swap(out.log, w.log);
                return out;
            },
            [&](std::size_t i) { display.text_started(i + 1, tab_liste.size()); },
            [&](std::size_t, Tallies out) {
                add_counts(result.dictionary, out.dictionary);
                // As in lift_by_context, the offset must be the positions of the texts before this
                // one, so its own counts are added afterwards.
                out.log.replay(index, result.context.nb_positions);
                add_counts(result.context, out.context);
            });
        // On this route the context work was done along with each text, so the display hears of it
        // once the texts are finished, with just the reports left to stage.
        display.context_pass_started();
        index.stage_reports(set, dossier_source);
    } catch (const Failure& f) {
        throw rewrite_failure(f, set);
    }
    // Kept outside the try block because commit_texts already recasts its own failures; inside, a
    // failure of the commit could be recast a second time.
    commit_texts(set);
    return result;
}

DictionaryCounts APPLIQUER_DICTIONNAIRE(const FileSystem& files, const DictionaryTable& table,
                                        std::string_view dossier_source, std::string_view dossier_sortie,
                                        const std::vector<std::string>& tab_liste, PassDisplay& display,
                                        unsigned threads) {
    FileSetCommit set(files, std::string(dossier_source));
    DictionaryCounts counts;
    try {
        stage_listed_texts_backup(set, dossier_source, tab_liste, dossier_sortie);
        counts = apply_dictionary(files, set, table, dossier_source, tab_liste, display, threads);
    } catch (const Failure& f) {
        throw rewrite_failure(f, set);
    }
    commit_texts(set);
    return counts;
}

ContextCounts LEVER_AMBIGUITES_CONTEXTE(const FileSystem& files, const ContextResources& resources,
                                        std::string_view dossier_source, const std::vector<std::string>& tab_liste,
                                        PassDisplay& display, unsigned threads) {
    // No backup is staged here, unlike in APPLIQUER_DICTIONNAIRE: a caller that needs the texts as
    // they were before this step must have kept them.
    FileSetCommit set(files, std::string(dossier_source));
    const ContextCounts counts = lift_by_context(files, set, resources, dossier_source, tab_liste, display, threads);
    set.commit();
    return counts;
}

std::optional<AutomaticPassResult> run_automatic_pass(const FileSystem& files, const Clock& clock,
                                                      std::string_view lettre_lecteur,
                                                      std::string_view dossier_liste,
                                                      const std::vector<std::string>& tab_liste, PassDisplay& display,
                                                      unsigned threads) {
    const std::string dossier_source = std::string(dossier_liste) + "/SORVEN_TT";
    if (!files.folder_exists(dossier_source)) return std::nullopt;
    require_list_names(tab_liste, dossier_liste);
    // A set of texts a killed run decided is completed first: the backup keeps the texts of one run.
    finish_file_set(files, dossier_source);
    // Checked after the earlier set is completed, so that the check sees the texts as that run
    // leaves them.
    require_listed_texts(files, dossier_source, tab_liste);

    display.dictionary_loading();
    DictionaryTable table;
    table.load(files, lettre_lecteur, threads);
    // The context lists are read before any text is rewritten, so that a missing list stops the pass
    // with every text as it was.
    ContextResources resources;
    resources.load(files, lettre_lecteur);
    display.recognition_started();

    // Chosen once the loads have succeeded, so a missing resource stops the pass before any backup
    // is considered.
    const std::string dossier_sortie =
        choose_backup_folder(files, dossier_source + "/AVANT_AUTOMATE_SIMPLES", tab_liste, clock);
    // For a list A, B, A, the single reading would put A through dictionary, context, dictionary,
    // context, whereas the two steps in turn give dictionary, dictionary, context, context. The
    // results could differ, so a repeated name takes the longer route.
    if (!names_a_text_twice(tab_liste))
        return apply_dictionary_and_context(files, table, resources, dossier_source, dossier_sortie, tab_liste,
                                                  display, threads);
    // The two steps in turn, their texts, reports and backup one set: the second reads what the first gave.
    FileSetCommit set(files, dossier_source);
    AutomaticPassResult result;
    try {
        stage_listed_texts_backup(set, dossier_source, tab_liste, dossier_sortie);
        result.dictionary = apply_dictionary(files, set, table, dossier_source, tab_liste, display, threads);
        result.context = lift_by_context(files, set, resources, dossier_source, tab_liste, display, threads);
    } catch (const Failure& f) {
        throw rewrite_failure(f, set);
    }
    commit_texts(set);
    return result;
}

std::vector<std::string> pass_summary(const AutomaticPassResult& result, std::string_view texte_duree) {
    const DictionaryCounts& d = result.dictionary;
    const ContextCounts& c = result.context;
    std::vector<std::string> lines(6);
    lines[0] = std::string("Phase d'étiquetage automatique terminée en "_w) + std::string(texte_duree);
    // Recognised cases are the sum of the two kinds detailed in the next two lines: 70 univocal
    // and 30 plural make 100. Unidentified forms are not part of it and have their own line.
    lines[1] = "      " + count_text(d.nb_etiquetages_pluriels + d.nb_etiquetages_univoques, "cas reconnu.", "cas reconnus.");
    lines[2] = "      dont " + count_text(d.nb_etiquetages_univoques, "étiquetage univoque"_w, "étiquetages univoques"_w);
    lines[3] = "      et " + count_text(d.nb_etiquetages_pluriels, "étiquetage pluriel. "_w, "étiquetages pluriels. "_w);
    lines[4] = "      " + count_text(d.nb_formes_non_identifiees, "forme non identifiée."_w, "formes non identifiées."_w);
    // Singular and plural wordings both carry the CR LF before "sur", so the layout is the same
    // whatever the count of simplifications.
    lines[5] = "        " + count_text(c.nb_identifications, "identification, ", "identifications, ") +
               count_text(c.nb_simplifications, "simplification\r\nsur ", "simplifications\r\nsur ") +
               count_text(c.nb_cas_soumis, "cas soumis. ", "cas soumis. ");
    return lines;
}

std::string not_segmented_message(std::string_view sorven_tt) {
    std::string message("Le corpus n'est pas segmenté (dossier "_w);
    // The path goes in exactly as given, so it must already be in the form and encoding of the
    // text around it.
    message += sorven_tt;
    message += " absent). Lancez d'abord « Segmentation » (menu « Etablissement »)."_w;
    return message;
}

}  // namespace vd
