#pragma once
// A small exploration index built in memory for the query engine's tests: texts given as their token
// tags (without k=), each text's display text being its forms joined by one blank; the forms the
// per-text indexer leaves out (numbers, post-clitics) are in the pages only. The tables are filled
// as the index files lay them out (buckets by CASIER_MOT, entries in order of first appearance, the
// full-tag line under the bucket of its form lower-cased when case is folded).

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exploration/index/category_keys.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/position_code.h"
#include "exploration/index/query_engine.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/token_tags.h"
#include "../../support/bytes.h"  // also reached from the fuzz targets, whose include path differs

namespace vd::testing {

// The identity of the index a fixture record belongs to, as an index's mark would give it.
inline constexpr std::uint64_t fixture_identity = 0x0123456789ABCDEFull;

inline std::string W(std::string_view f, std::string_view l, std::string_view x = "") {
    return "<M f=" + std::string(f) + " l=" + std::string(l) + " x=" + std::string(x) + " >";
}
inline std::string P(std::string_view sign) {
    const std::string code = sign == "." ? "PT" : sign == "," ? "V" : sign == "!" ? "E" : "PT";
    return "<PC f=" + std::string(sign) + " l=" + code + " >";
}

struct FixtureIndex {
    OpenCorpus corpus;
    std::map<std::int32_t, std::string> pages;
    mutable std::atomic<std::int32_t> pages_read{0};

    // `courts`: the short frequent forms, whose places the per-text indexer does not record.
    FixtureIndex(const std::vector<std::vector<std::string>>& texts, bool sans_casse,
                 const std::vector<std::string>& courts = {}) {
        corpus.tab_fins_textes.assign(1, 0);
        std::int64_t p = 0;
        std::int32_t numero = 0;
        for (const auto& text : texts) {
            ++numero;
            std::int32_t k = 1;
            for (const std::string& tag : text) {
                ++p;
                const ParsedTag parsed = ANALYSER_BALISE(tag);
                const std::string form(parsed.forme_balise);
                const std::size_t blank = tag.find(' ');
                pages[static_cast<std::int32_t>((p - 1) / 220 + 1)] +=
                    tag.substr(0, blank + 1) + "k=" + std::to_string(k) + " " + tag.substr(blank + 1);
                k += static_cast<std::int32_t>(form.size()) + 1;
                if (tag.starts_with("<PC ")) continue;
                // The per-text indexer lists no form that opens with no letter (numbers, post-clitics).
                if (corpus_word_key(form).classe_lettre == 0) continue;
                std::string key = form;
                if (sans_casse) MINUSCULISER(key);
                const auto code = CODE_POSITION(static_cast<std::int32_t>(p));
                auto found = corpus.tables.lexindex.find_or_append(CASIER_MOT(key), tag);
                TagEntry& entry = corpus.tables.lexindex.value(CASIER_MOT(key), found.entry);
                ++entry.frequence;
                if (std::find(courts.begin(), courts.end(), form) == courts.end()) entry.positions += code->view();
                add(corpus.tables.formes, CASIER_MOT(key), key, tag);
                const std::string lemme(parsed.lemme_balise);
                const std::size_t under = lemme.rfind('_');
                if (under == std::string::npos) continue;
                add(corpus.tables.lemmes, CASIER_MOT(lemme.substr(0, under)), lemme, tag);
                std::vector<std::string> keys;
                category_keys(std::string_view(lemme).substr(under + 1), parsed.code_x, keys);
                for (const std::string& c : keys) {
                    KeyEntry& e = corpus.tables.categories.entry(corpus.tables.categories.find_or_append(c));
                    ++e.frequence;
                    if (e.balises.find(tag) == std::string::npos) e.balises += tag;
                }
            }
            corpus.tab_fins_textes.push_back(p);
        }
        corpus.nb_textes = numero;
        corpus.taille_corpus = p;
        corpus.tab_valeur_texte.assign(static_cast<std::size_t>(numero) + 1, 1);
        corpus.tab_valeur_texte[0] = 0;
        corpus.tab_valeurs_partition = {"", "tout"};
    }

    static void add(IndexTable<KeyEntry>& table, const BucketKey& b, const std::string& key, const std::string& tag) {
        KeyEntry& e = table.value(b, table.find_or_append(b, key).entry);
        ++e.frequence;
        if (e.balises.find(tag) == std::string::npos) e.balises += tag;
    }

    PageGrid grid(unsigned threads = 1) const {
        return PageGrid(corpus.tab_fins_textes, [this](std::int32_t n, std::string& bytes) {
            ++pages_read;
            const auto it = pages.find(n);
            if (it == pages.end()) return false;
            bytes = it->second;
            return true;
        }, {}, threads);
    }

    QueryResults run(PageGrid& g, const QueryPanel& panel) const { return EXECUTER_REQUETE(corpus, g, panel); }
    QueryResults run(const QueryPanel& panel) const {
        PageGrid g = grid();
        return EXECUTER_REQUETE(corpus, g, panel);
    }
};

// The per-position record of `texts` in the files "Indexer" writes (the tags the fixture's index holds
// numbered first, in the order they first occur, which is that index's own, then the others, signs,
// numbers and post-clitics, where they first occur, as "Indexer" numbers them; the number of every unit
// in corpus order; the places of each tag), written into the existing folder `folder` and loaded from it
// as an opening loads it.
inline UnitRecord fixture_record(const std::vector<std::vector<std::string>>& texts, const std::string& folder,
                                 std::int64_t taille) {
    const auto held = [](const std::string& tag) {
        return !tag.starts_with("<PC ") && corpus_word_key(ANALYSER_BALISE(tag).forme_balise).classe_lettre != 0;
    };
    std::map<std::string, std::uint32_t> number_of;
    std::vector<std::string> tags;
    for (const bool index_holds : {true, false})
        for (const auto& text : texts)
            for (const std::string& tag : text)
                if (held(tag) == index_holds && number_of.try_emplace(tag, static_cast<std::uint32_t>(tags.size())).second)
                    tags.push_back(tag);
    std::vector<std::int64_t> counts(tags.size());
    std::vector<std::uint32_t> units;
    for (const auto& text : texts)
        for (const std::string& tag : text) {
            const std::uint32_t n = number_of.at(tag);
            ++counts[n];
            units.push_back(n);
        }
    std::string lines;
    for (std::size_t n = 0; n < tags.size(); ++n) lines += tags[n] + "\t" + std::to_string(counts[n]) + "\r\n";
    const FileSystem files{DriveTable{}};
    write_unit_record(files.folder_writer(folder), lines, units, fixture_identity);
    return UnitRecord::load(files, folder, taille, fixture_identity);
}

// Writes the manifest of the record files in `folder` as they now are, as "Indexer" would have written it
// had it written them so (for the index its manifest names): for a test of what a reader makes of files
// that their manifest proves.
inline void reseal_record(const std::filesystem::path& folder) {
    const std::uint64_t identity = read_manifest(read_bytes(folder / std::string(unit_record_manifest_file))).identity;
    std::vector<RecordFileSums> sums;
    for (const std::string_view name : {unit_record_tags_file, unit_record_layout_file, unit_record_file, unit_record_places_file}) {
        const std::filesystem::path file = folder / std::string(name);
        if (!std::filesystem::exists(file)) continue;
        sums.push_back(sums_of(name, read_bytes(file)));
    }
    const FileSystem files{DriveTable{}};
    write_unit_record_manifest(files.folder_writer(folder.string()), std::move(sums), identity);
}

// A panel with the query `texte` in field `mode` and the case option "non".
// Three texts. Text 1: "Le chat est sur la table . Paris est une station , paris aussi ! pomme_de_terre .",
// text 2 holds a second verb "est", "Etat", "les chats" and a few forms in "ion", text 3 a form whose
// lemma is unknown and one whose lemma is ambiguous.
inline std::vector<std::vector<std::string>> three_texts() {
    using namespace vd::literals;
    return {
        {W("Le", "le_D", "ms"), W("chat", "chat_SM", "s"), W("est", "etre_V", "3s"), W("sur", "sur_P"),
         W("la", "le_D", "fs"), W("table", "table_SF", "s"), P("."), W("Paris", "Paris_NP"), W("est", "est_SM", "s"),
         W("une", "un_D", "fs"), W("station", "station_SF", "s"), P(","), W("paris", "pari_SM", "p"),
         W("aussi", "aussi_ADV"), P("!"), W("pomme_de_terre", "pomme_de_terre_SF", "s"), P(".")},
        {W("le", "le_D", "ms"), W("chat", "chat_SM", "s"), W("dort", "dormir_V", "3s"), P("."), W("la", "le_D", "fs"),
         W("nation", "nation_SF", "s"), W("est", "etre_V", "3s"), W("la", "le_D", "fs"), W("ration", "ration_SF", "s"),
         W("et", "et_C"), W("Etat", "etat_SM", "s"), W("ionique", "ionique_A", "s"), W("les", "le_D", "p"),
         W("chats", "chat_SM", "p"), P(".")},
        {W("truc", std::string("¤¤¤"_w)), W("ferme", "ferme_SF/fermer_V", "s"), W("zorro", "zorro_NP")},
    };
}

inline QueryPanel panel(std::int32_t mode, std::string texte) {
    QueryPanel q;
    q.mode = mode;
    q.texte = std::move(texte);
    return q;
}

}  // namespace vd::testing
