// Every result of a table of queries of every kind on an indexed corpus, printed in full, so that two
// builds of the query engine can be compared byte for byte (diff the two outputs).
//
//   query_digest <corpus folder> > results.txt
//
// The corpus folder holds REPERTOIRE.txt and its exploration index REPERTOIRE_VRDN_INDEX. Each query
// runs twice on one page grid (a first and a later run) and the two runs must agree; the output gives,
// per query: its messages, expected and recorded counts, every occurrence (corpus position, text,
// offset, length, form, contexts), the display order, the counts per text and the breakdown, and the
// cooccurrent tables. Failures of the engine (a damaged index) are printed as their message; an index
// refused at its opening prints its failure alone, and the program ends with status 1.

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "open_index.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/query_engine.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "process_setup.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;
    std::int32_t mode;
    std::string_view texte;
    bool concordance, macro, micro;
    bool casse = false;
    bool empan = true;
    bool phrase = true;
};

// Panels: none, the concordance alone, the histograms alone, the cooccurrents alone, all three.
constexpr Case cases[] = {
    {"form none", 0, "maison", false, false, false},
    {"form concordance", 0, "maison", true, false, false},
    {"form macro", 0, "maison", false, true, false},
    {"form micro", 0, "maison", false, false, true},
    {"form all", 0, "maison", true, true, true},
    {"form 1000 all", 0, "expression", true, true, true},
    {"form 1000 right span", 0, "expression", true, false, true},
    {"form case", 0, "Maison", true, false, true, true},
    {"form frequent", 0, "de", true, true, true},
    {"form rare all", 0, "cathédrale"_w, true, true, true},
    {"truncation end", 0, "cathédr*"_w, true, true, true},
    {"truncation start", 0, "*isation", false, true, false},
    {"truncation both", 0, "*ouvell*", true, false, true},
    {"form list", 1, "maison\r\nchâteau\r\nde"_w, true, true, true},
    {"lemma none", 2, "maison_SF", false, false, false},
    {"lemma macro", 2, "maison_SF", false, true, false},
    {"lemma all", 2, "maison_SF", true, true, true},
    {"lemma rare all", 2, "cathédrale_SF"_w, true, true, true},
    {"lemma frequent", 2, "le_D", false, true, false},
    {"lemma list", 3, "cathédrale_SF\r\nchapelle_SF\r\nchien"_w, true, true, true},
    {"sequence forms", 0, "le roi", true, true, true},
    {"sequence forms 3", 0, "la maison de", true, true, true},
    {"sequence frequent", 0, "de la", true, true, true},
    {"sequence absent", 0, "zzz le chat", true, true, true},
    {"mixed lemma category", 2, "$DFS maison_SF", true, true, true},
    {"mixed lemma then category", 2, "maison_SF $A", false, true, false},
    {"mixed category alone", 2, "$SFp ", false, true, false},
    {"mixed inflection alone", 2, "$s ", false, true, false},
    {"mixed form category", 2, "le $SFs", false, true, false},
    {"mixed inflection", 2, "cathédrale_SF $fs"_w, true, false, true},
    {"sequence capitals", 0, "Madame de", true, true, true},
    {"post-clitic", 0, "-il", true, true, true},
    {"sequence number", 0, "en 1830", true, true, true},
};

template <class T>
void print_vector(const char* name, const std::vector<T>& v) {
    std::printf("%s:", name);
    for (const T& x : v) std::printf(" %lld", static_cast<long long>(x));
    std::printf("\n");
}

// Slot i of a vector of strings, empty when the query recorded none.
const char* slot(const std::vector<std::string>& v, std::size_t i) { return i < v.size() ? v[i].c_str() : ""; }

void print_results(const QueryResults& r, const OpenCorpus& corpus, PageGrid& grid) {
    for (const std::string& m : r.messages) std::printf("message: %s\n", m.c_str());
    std::printf("valide %d fin %d prevu %lld occurrences %d items %d rare %d\n", r.valide, r.requete_arretee,
                static_cast<long long>(r.nb_occurrences_prevu), r.nb_occurrences, r.nb_items, r.item_rare);
    std::printf("tags %zu, libelle %s\n", r.tab_balises_item.size(), r.libelle_requete.c_str());
    for (std::int32_t o = 1; o <= r.nb_occurrences; ++o) {
        const auto i = static_cast<std::size_t>(o);
        const OccurrenceSpan span = occurrence_span(r, grid, o);
        // A query too large for a display order may keep no positions ("-").
        const std::string position = i < r.tab_corpus_occ.size() ? std::to_string(r.tab_corpus_occ[i]) : "-";
        std::printf("%d\t%s\t%d\t%d\t%d\t%s\t[%s][%s]\n", o, position.c_str(),
                    r.tab_texte_occ[i], span.k, span.longueur, slot(r.tab_forme_occ, i),
                    slot(r.tab_contexte_gauche, i), slot(r.tab_contexte_droit, i));
    }
    print_vector("ordre", r.ordre_occ);
    print_vector("rang", r.rang_occ);
    print_vector("par texte", r.tab_occ_par_texte);
    print_vector("par valeur", r.tab_occ_par_valeur);
    std::printf("repartition:\n%s", r.repartition_occ.c_str());
    std::printf("unites contextes %lld\n", static_cast<long long>(r.nb_unites_contextes));
    for (auto [table, name] : {std::pair{&r.cooc_formes, "forme"}, std::pair{&r.cooc_lemmes, "lemme"}}) {
        const bool lemme = table == &r.cooc_lemmes;
        std::unordered_map<std::string, std::vector<std::pair<std::int64_t, std::int32_t>>> places;
        for_each_cooccurrent_place(r, corpus, grid, lemme, [&](std::string_view key, std::int64_t q, std::int32_t o) {
            places[std::string(key)].emplace_back(q, o);
        });
        for (std::int32_t l = 0; l < nb_length_classes; ++l)
            for (std::int32_t c = 0; c < nb_letter_classes; ++c) {
                const auto keys = table->keys({l, c});
                for (std::size_t e = 0; e < keys.size(); ++e) {
                    const Cooccurrent& x = table->value({l, c}, e);
                    // Printed as the places were once kept: "text-k" places, occurrences and, for a lemma,
                    // the lengths of its forms, each joined by "/".
                    std::string refs, occ, longueurs;
                    for (const CooccurrentSite& site : sites_of(places[keys[e]], grid)) {
                        const char* sep = refs.empty() ? "" : "/";
                        refs += sep + std::to_string(site.texte) + "-" + std::to_string(site.k);
                        occ += sep + std::to_string(site.occurrence);
                        if (lemme) longueurs += sep + std::to_string(site.longueur);
                    }
                    std::printf("%s %d %d %s\t%d\t%s\t%s\t%s\n", name, l, c, keys[e].c_str(), x.nb, refs.c_str(),
                                occ.c_str(), longueurs.c_str());
                }
            }
    }
    std::printf("afficher %d histo %d listes %d aucune %d menus %d cooc %d stat %d param %d\n", r.afficher_concordance,
                r.histogrammes, r.listes_cooccurrents, r.aucune_occurrence, r.menus_resultats, r.montrer_cooccurrents,
                r.montrer_statistiques, r.montrer_parametres);
}

}  // namespace

int main(int argc, char** argv) {
    prepare_process();
    if (argc != 2) {
        std::fprintf(stderr, "usage: query_digest <corpus folder>\n");
        return 2;
    }
    const fs::path index = fs::path(argv[1]) / "REPERTOIRE_VRDN_INDEX";
    DriveTable drives;
    FileSystem files(drives);
    OpenCorpus corpus;
    try {
        bench_support::load_index(files, index, corpus);
    } catch (const Failure& f) {
        // An index refused at its opening (a damaged record) is said as a query's failure is.
        std::printf("failure: %s\n", f.what());
        return 1;
    }
    PageGrid grid = page_grid_of(files, corpus, bench_support::query_threads());
    for (const Case& c : cases) {
        QueryPanel q;
        q.mode = c.mode;
        q.texte = c.texte;
        q.concordance = c.concordance;
        q.macro_distribution = c.macro;
        q.micro_distribution = c.micro;
        q.casse = c.casse;
        q.empan_limite = c.empan;
        q.limite_phrase = c.phrase;
        std::printf("=== %s: %s\n", c.name, std::string(c.texte).c_str());
        try {
            PageGrid fresh = page_grid_of(files, corpus, bench_support::query_threads());
            const QueryResults first = EXECUTER_REQUETE(corpus, fresh, q);
            print_results(first, corpus, fresh);
            // A later run, its pages read by the queries before it, prints nothing when it agrees.
            const QueryResults later = EXECUTER_REQUETE(corpus, grid, q);
            std::fflush(stdout);
            if (later.nb_occurrences != first.nb_occurrences || later.repartition_occ != first.repartition_occ ||
                later.tab_contexte_droit != first.tab_contexte_droit)
            {
                std::printf("LATER RUN DIFFERS\n");
                for (std::size_t i = 1; i < std::min(first.tab_contexte_droit.size(), later.tab_contexte_droit.size()); ++i)
                    if (first.tab_contexte_droit[i] != later.tab_contexte_droit[i]) {
                        std::printf("first [%s]\nlater [%s]\n", first.tab_contexte_droit[i].c_str(),
                                    later.tab_contexte_droit[i].c_str());
                        break;
                    }
            }
        } catch (const Failure& f) {
            std::printf("failure: %s\n", f.what());
        }
    }
    return 0;
}
