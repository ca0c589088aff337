#include "exploration/index/query_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exploration/index/query_engine.h"
#include "platform/text.h"
#include "query_fixture.h"

using namespace vd;
using namespace vd::testing;
using namespace vd::literals;

namespace {

// Forms as the segmentation writes them ("coeur"), lemmas as the dictionaries give them: "cœur_SM" and
// "œuvre_SF" with the ligature, "soeur_SF" and one "coeur_SM" without, "Œdipe_NP" with a capital one.
std::vector<std::vector<std::string>> ligature_texts() {
    using namespace vd::literals;
    return {
        {W("Le", "le_D", "ms"), W("coeur", "cœur_SM"_w, "s"), W("de", "de_P"), W("la", "le_D", "fs"),
         W("soeur", "soeur_SF", "s"), P(".")},
        {W("le", "le_D", "ms"), W("coeur", "coeur_SM", "s"), W("et", "et_C"), W("l'", "le_D"),
         W("oeuvre", "œuvre_SF"_w, "s"), P(".")},
        {W("OEdipe", "Œdipe_NP"_w), W("coeurs", "cœur_SM"_w, "p"), P(".")},
    };
}

TEST(QueryItems, ALemmaHasEverySpellingOfItsLigatures) {
    // In UTF-8, as typed.
    struct Row {
        const char* typed;
        std::vector<const char*> spellings;
    };
    const std::vector<Row> rows = {
        {"coeur_SM", {"coeur_SM", "cœur_SM"}},
        {"cœur_SM", {"coeur_SM", "cœur_SM"}},
        {"OEdipe_NP", {"OEdipe_NP", "Œdipe_NP"}},
        {"oeil_de_boeuf_SM", {"oeil_de_boeuf_SM", "œil_de_boeuf_SM", "oeil_de_bœuf_SM", "œil_de_bœuf_SM"}},
        // The category is a code, not a word.
        {"chat_SM", {"chat_SM"}},
        {"x_OE", {"x_OE"}},
    };
    for (const Row& row : rows) {
        const std::string typed = from_utf8(row.typed);
        SCOPED_TRACE(row.typed);
        std::vector<std::string> spellings;
        for (const char* spelling : row.spellings) spellings.push_back(from_utf8(spelling));
        EXPECT_EQ(query::lemma_spellings(typed), spellings);
        for (const std::string& spelling : spellings) EXPECT_TRUE(query::same_lemma(spelling, query::lemma_key(typed)));
    }
    EXPECT_FALSE(query::same_lemma("coeurs_SM", "coeur_SM"));
    EXPECT_FALSE(query::same_lemma(from_utf8("cœu_SM"), "coeur_SM"));
}

// "coeur_SM" typed on a keyboard without "œ" finds "cœur_SM" (issue 103), and either spelling finds both,
// alone, in a list (where the two spellings are one line) or in a sequence, through the pages and
// through the per-position record alike.
TEST(QueryItems, ALemmaIsFoundUnderBothSpellingsOfItsLigature) {
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "ligature_lemmas";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const FixtureIndex pages(ligature_texts(), false);
    FixtureIndex record(ligature_texts(), false);
    record.corpus.record = fixture_record(ligature_texts(), folder.string(), record.corpus.taille_corpus);
    const std::string repeated = from_utf8("Items repris d'un item précédent, comptés une seule fois : cœur_SM");
    struct Row {
        std::int32_t mode;
        const char* texte;
        std::int32_t occurrences;
        std::vector<std::string> messages;
    };
    const std::vector<Row> rows = {
        {2, "coeur_SM", 3, {}},
        {2, "cœur_SM", 3, {}},
        {2, "oeuvre_SF", 1, {}},
        {2, "sœur_SF", 1, {}},
        {2, "OEdipe_NP", 1, {}},
        {3, "coeur_SM\r\noeuvre_SF\r\ncœur_SM", 4, {repeated}},
        {2, "le_D coeur_SM", 2, {}},
        {2, "Œdipe_NP cœur_SM", 1, {}},
        {2, "coeur_SM de_P le_D soeur_SF", 1, {}},
    };
    for (const FixtureIndex* index : {&pages, static_cast<const FixtureIndex*>(&record)}) {
        SCOPED_TRACE(index == &pages ? "pages" : "record");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.texte);
            const QueryResults r = index->run(panel(row.mode, from_utf8(row.texte)));
            EXPECT_EQ(r.nb_occurrences, row.occurrences);
            EXPECT_EQ(r.messages, row.messages);
        }
    }
}

// In an index made without case distinction a lemma typed with capitals is the lemma (issue 116:
// "Maison_SF" found nothing where "maison_SF" counted 48): its word folded as a form is, its category as
// typed, alone, in a list (where two spellings are one line) or in a sequence, through the pages and the
// record alike. An index made with case distinction finds a lemma as the tags spell it.
TEST(QueryItems, ALemmaTypedWithCapitalsIsTheLemmaInAnIndexWithoutCaseDistinction) {
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "capital_lemmas";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const FixtureIndex pages(ligature_texts(), true);
    FixtureIndex record(ligature_texts(), true);
    record.corpus.record = fixture_record(ligature_texts(), folder.string(), record.corpus.taille_corpus);
    const FixtureIndex cased(ligature_texts(), false);
    const std::string repeated = from_utf8("Items repris d'un item précédent, comptés une seule fois : coeur_SM");
    struct Row {
        std::int32_t mode;
        const char* texte;
        std::int32_t occurrences, cased_occurrences;
        std::vector<std::string> messages;
    };
    const std::vector<Row> rows = {
        {2, "Coeur_SM", 3, 0, {}},
        {2, "CŒUR_SM", 3, 0, {}},
        {2, "SOEUR_SF", 1, 0, {}},
        {2, "oedipe_NP", 1, 0, {}},
        {2, "OEDIPE_NP", 1, 0, {}},
        {2, "coeur_sm", 0, 0, {}},  // a category is a code, as typed
        {3, "Cœur_SM\r\nŒUVRE_SF\r\ncoeur_SM", 4, 3, {repeated}},
        {2, "LE_D Coeur_SM", 2, 0, {}},
    };
    for (const FixtureIndex* index : {&pages, static_cast<const FixtureIndex*>(&record), &cased}) {
        SCOPED_TRACE(index == &pages ? "pages" : index == &record ? "record" : "with case distinction");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.texte);
            const QueryResults r = index->run(panel(row.mode, from_utf8(row.texte)));
            EXPECT_EQ(r.nb_occurrences, index == &cased ? row.cased_occurrences : row.occurrences);
            if (index != &cased) {
                EXPECT_EQ(r.messages, row.messages);
            }
        }
    }
}

}  // namespace
