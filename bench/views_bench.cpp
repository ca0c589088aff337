// The views of a query on an indexed corpus, in process, single thread: the query on "maison" with
// both distributions, then the two charts and the cooccurrent lists; and a keystroke of the
// dictionary tab's search in the largest dictionary pane. Reads the index, writes nothing.
//
//   views_bench <corpus folder>   (a folder holding REPERTOIRE.txt and REPERTOIRE_VRDN_INDEX)
//   views_bench <corpus folder> --query MODE TEXT OUTPUTS
//       one query alone (MODE as the panel's: 0 form, 2 lemma or category ...), with the outputs OUTPUTS
//       ticked ("c" concordance, "m" macro-distribution, "u" micro-distribution, "-" none), timed; with
//       "d" also a double click on the most frequent form cooccurrent (its places walked again and
//       read). Run it under GNU time for the peak memory.

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "open_index.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/query_engine.h"
#include "exploration/views/cooccurrent_lists.h"
#include "exploration/views/dictionary_tab.h"
#include "exploration/views/distribution.h"
#include "platform/files.h"
#include "toolkit/case_rules.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

using Steady = std::chrono::steady_clock;

double ms_since(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const bool one_query = argc == 6 && std::string_view(argv[2]) == "--query";
    if (argc != 2 && !one_query) {
        std::fprintf(stderr, "usage: views_bench <corpus folder> [--query MODE TEXT OUTPUTS]\n");
        return 2;
    }
    const fs::path index = fs::path(argv[1]) / "REPERTOIRE_VRDN_INDEX";
    DriveTable drives;
    FileSystem files(drives);
    OpenCorpus corpus;
    auto start = Steady::now();
    bench_support::load_index(files, index, corpus);
    std::printf("index loaded in %.0f ms: %d texts, %lld tokens\n", ms_since(start), corpus.nb_textes,
                static_cast<long long>(corpus.taille_corpus));
    LoweredFormFrequencies lowered(corpus.tables);

    PageGrid grid = page_grid_of(files, corpus);
    QueryPanel panel;
    panel.mode = 0;
    panel.texte = "maison";
    panel.macro_distribution = true;
    panel.micro_distribution = true;
    if (one_query) {
        const std::string_view outputs = argv[5];
        panel.mode = std::atoi(argv[3]);
        panel.texte = argv[4];
        panel.concordance = outputs.find('c') != std::string_view::npos;
        panel.macro_distribution = outputs.find('m') != std::string_view::npos;
        panel.micro_distribution = outputs.find('u') != std::string_view::npos;
        start = Steady::now();
        const QueryResults r = EXECUTER_REQUETE(corpus, grid, panel);
        const double query_ms = ms_since(start);
        std::size_t cooc = 0;
        for (const BucketKey b : all_buckets()) cooc += r.cooc_formes.count(b) + r.cooc_lemmes.count(b);
        std::printf("\"%s\" (%s): %d occurrences, %zu cooccurrent entries; query %.1f ms\n", argv[4], argv[5],
                    r.nb_occurrences, cooc, query_ms);
        for (const std::string& m : r.messages) std::printf("  message: %s\n", m.c_str());
        // A double click on the most frequent form cooccurrent: its places walked again and read.
        std::string top;
        std::int32_t top_nb = 0;
        for (const BucketKey b : all_buckets())
            for (std::size_t e = 0; e < r.cooc_formes.count(b); ++e)
                if (r.cooc_formes.value(b, e).nb > top_nb) {
                    top_nb = r.cooc_formes.value(b, e).nb;
                    top = r.cooc_formes.key(b, e);
                }
        if (!top.empty() && outputs.find('d') != std::string_view::npos) {
            start = Steady::now();
            const auto sites = cooccurrent_sites(r, corpus, grid, top, false);
            std::printf("places of \"%s\" (%zu): %.1f ms\n", top.c_str(), sites.size(), ms_since(start));
        }
        return 0;
    }
    for (int run = 1; run <= 2; ++run) {
        Window window("Form1");
        ControlRef frame = window.add(ControlKind::frame, "CS_F1");
        ControlRef picture1 = window.add(ControlKind::picture_box, "Picture1", frame.id());
        ControlRef picture2 = window.add(ControlKind::picture_box, "Picture2", frame.id());
        const auto query_start = Steady::now();
        const QueryResults r = EXECUTER_REQUETE(corpus, grid, panel);
        const double query_ms = ms_since(query_start);

        start = Steady::now();
        DistributionUnits textes;
        textes.count = corpus.nb_textes;
        textes.parts = corpus.tab_parts_textes;
        textes.occ = r.tab_occ_par_texte;
        DistributionUnits valeurs;
        MacroDistribution state;
        HISTOGRAMMES_MACRO(textes, valeurs, r.nb_occurrences, picture1, picture2, frame, state);
        const double charts_ms = ms_since(start);

        start = Steady::now();
        const double part = static_cast<double>(r.nb_unites_contextes) / static_cast<double>(corpus.taille_corpus);
        const auto form_freq = [&lowered](std::string_view w) { return lowered(w); };
        const CooccurrentListTexts formes = LISTES_COOCCURRENTS(r.cooc_formes, part, form_freq, nullptr, nullptr);
        const auto lemma_freq = [&corpus](std::string_view v) -> std::int64_t {
            const std::size_t under = v.rfind('_');
            if (under == std::string_view::npos || under == 0) return 0;
            const BucketKey b = CASIER_MOT(v.substr(0, under));
            const std::size_t at = corpus.tables.lemmes.find(b, v);
            return at == BucketTable<KeyEntry>::npos ? 0 : corpus.tables.lemmes.value(b, at).frequence;
        };
        const CooccurrentListTexts lemmes = LISTES_COOCCURRENTS(r.cooc_lemmes, part, lemma_freq, nullptr, nullptr);
        const double lists_ms = ms_since(start);
        std::printf("run %d, \"maison\": %d occurrences; query %.1f ms, charts %.2f ms (%zu drawing items), "
                    "cooccurrent lists %.1f ms (%zu bytes of forms, %zu of lemmas); total %.1f ms\n",
                    run, r.nb_occurrences, query_ms, charts_ms, picture1.display_list().size(), lists_ms,
                    formes.alpha.size(), lemmes.alpha.size(), query_ms + charts_ms + lists_ms);
    }

    // The largest lettered dictionary pane (the search moves those), lower-cased once as the tab keeps
    // it, then one keystroke's search.
    fs::path largest;
    for (const auto& e : fs::directory_iterator(index / "DICTIONNAIRES"))
        if (e.path().filename().string().starts_with("FREQUENTIEL")) continue;
        else if (largest.empty() || fs::file_size(e.path()) > fs::file_size(largest)) largest = e.path();
    std::string pane = bench_support::read_bytes(largest);
    start = Steady::now();
    MINUSCULISER(pane);
    std::printf("largest pane %s (%zu bytes) lower-cased in %.1f ms\n", largest.filename().string().c_str(),
                pane.size(), ms_since(start));
    for (const char* typed : {"c", "co", "con", "contre", "czzz"}) {
        start = Steady::now();
        const auto caret = search_caret(pane, typed);
        std::printf("keystroke \"%s\": %.3f ms (caret %zu)\n", typed, ms_since(start), caret ? *caret : std::size_t{0});
    }
    return 0;
}
