#include "tagging/unknowns/correction_suggestions.h"

#include <functional>

#include "corrections_fixture.h"
#include "platform/failure.h"
#include "support/failure.h"
#include "tagging/unknowns/session_files.h"
#include "tagging/unknowns/unknown_detection.h"

namespace vd::testing {
namespace {

class CorrectionSuggestionsTest : public CorrectionsFixture {
protected:
    void SetUp() override {
        CorrectionsFixture::SetUp();
        write(resource("utilitaires/substi_car.txt"), "ph\tf\r\nqu\tk\r\n");
        write(resource("utilitaires/MATRICE_CAR.txt"), "\ts\tz\tj\r\ns\t\t3\r\nz\t3\r\n");
    }
    SuggestionTables tables() { return load_suggestion_tables(files(), res, "\xe0\xe2\xe9\xe8\xea\xee\xf4\xe7\x9c"); }
};

TEST_F(CorrectionSuggestionsTest, MatrixIsSymmetricWithDefaultsAmongAToI) {
    const SuggestionTables t = tables();
    EXPECT_EQ(t.matrice_car['s']['z'], 3);
    EXPECT_EQ(t.matrice_car['z']['s'], 3);
    EXPECT_EQ(t.matrice_car['a']['i'], 1);
    EXPECT_EQ(t.matrice_car['a']['j'], 0);
    EXPECT_EQ(t.matrice_car['s']['s'], 0);
    write(resource("utilitaires/MATRICE_CAR.txt"), "\ts\r\ns\t1\t2\r\n");
    EXPECT_THROW(tables(), Failure);
    write(resource("utilitaires/MATRICE_CAR.txt"), "\ts\r\ns\t40000\r\n");
    EXPECT_THROW(tables(), Failure);
}

TEST_F(CorrectionSuggestionsTest, OneLetterCorrection) {
    filtering({{"zoner", 4}, {"ozone", 2}, {"bader", 0}});
    const SuggestionTables t = tables();
    const struct {
        std::string_view mot;
        std::string best;
        std::int64_t score;
    } cases[] = {
        {"soner", "zoner", 12},  // first character, weight (s, z)
        {"osone", "ozone", 6},   // z at a later position
        {"gader", "bader", 1},   // a frequency of 0: score 0 given as 1
        {"xxxxx", "", -1},
    };
    for (const auto& c : cases) {
        const LetterSuggestion r = CHERCHER_CORRECTION_LETTRE(c.mot, t);
        EXPECT_EQ(r.mot, c.best) << c.mot;
        EXPECT_EQ(r.score_correction, c.score) << c.mot;
    }
}

TEST_F(CorrectionSuggestionsTest, GeneratorsAndTies) {
    filtering({{"avion", 10}, {"porteavions", 5}, {"porte", 50}, {"avions", 7}, {"aimer", 30}, {"t-aimer", 20},
               {"telephone", 2}, {"maisons", 3}, {"maison", 4}});
    const SuggestionTables t = tables();
    const struct {
        std::string_view w;
        std::string best;
        std::int64_t score;
    } cases[] = {
        {"vavion", "l'avion", 20},
        {"porte-avions", "porte avions", 21},  // split, from the smaller part's frequency, beats the join (15)
        {"taimer", "l'aimer", 60},             // equal to the hyphen's 3 x 20: the earlier generator stays
        {"telephome", "telephone", 0},         // one letter, weight (m, n) 0: score 1
        {"maisonx", "maison", 6},              // letter removed, length 7: 1.5 x 4
        {"aison", "maison", 8},                // letter before, length 5: 2 x 4
    };
    for (const auto& c : cases) {
        const LetterSuggestion r = best_suggestion(c.w, t);
        EXPECT_EQ(r.mot, c.best) << c.w;
        EXPECT_EQ(r.score_correction, c.score == 0 ? 1 : c.score) << c.w;
    }
}

TEST_F(CorrectionSuggestionsTest, CensusFilesAndFilters) {
    filtering({{"avion", 10}, {"maison", 4}});
    write(disk("corpus/MANQUANTS/INCONNUS.txt"), "vavion\t3\r\naison\t1\r\nmaisn\t0\r\navio\t9\r\nqqqqqq\t2\r\nvavion\t1\r\n");
    const SuggestionTables t = tables();
    const SuggestionCounts counts = suggest_corrections(files(), t, "d:/corpus/MANQUANTS", 1);
    EXPECT_EQ(read(disk("corpus/MANQUANTS/CORR_SUGGESTIONS.txt")), "vavion\tl'avion\r\naison\tmaison\r\nvavion\tl'avion\r\n");
    EXPECT_EQ(read(disk("corpus/MANQUANTS/CORR_REJETS.txt")), "qqqqqq\r\n");
    EXPECT_EQ(counts.suggestions, 3);
    EXPECT_EQ(counts.examines, 4);

    // A second run writes its pair beside the first one's, under one suffix even where only one file
    // of the first pair is left.
    fs::remove(disk("corpus/MANQUANTS/CORR_SUGGESTIONS.txt"));
    write(disk("corpus/MANQUANTS/INCONNUS.txt"), "");
    const SuggestionCounts none = suggest_corrections(files(), t, "d:/corpus/MANQUANTS", 1);
    EXPECT_EQ(none.examines, 0);
    EXPECT_FALSE(fs::exists(disk("corpus/MANQUANTS/CORR_SUGGESTIONS.txt")));
    EXPECT_EQ(read(disk("corpus/MANQUANTS/CORR_REJETS.txt")), "qqqqqq\r\n");
    EXPECT_EQ(read(disk("corpus/MANQUANTS/CORR_SUGGESTIONS_2.txt")), "");
    EXPECT_EQ(read(disk("corpus/MANQUANTS/CORR_REJETS_2.txt")), "");

    EXPECT_THROW(suggest_corrections(files(), t, "d:/corpus", 1), Failure);
    EXPECT_FALSE(fs::exists(disk("corpus/CORR_SUGGESTIONS.txt")));
}

// The files of unknown forms that hold counts (the lexicon the detection reads, the INCONNUS.txt of the
// suggestions, a session's list): a count that cannot be read is one fault with one message, naming the
// file and the line, whichever command reads it.
TEST_F(CorrectionSuggestionsTest, AnUnreadableCountHasOneMessageInEveryReader) {
    const SuggestionTables t = tables();
    write(disk("corpus/MANQUANTS/ETAT_FC.txt"), "0");
    for (const std::string_view count : {"deux", "", "3x"}) {
        const std::string lines = "chaton\t5\r\nchatte\t" + std::string(count) + "\r\n";
        write(disk("corpus/LEXIQUE.txt"), lines);
        write(disk("corpus/MANQUANTS/INCONNUS.txt"), lines);
        write(disk("corpus/MANQUANTS/LISTE_FC.txt"), lines);
        struct Row {
            const char* reader;
            std::string_view file;
            std::function<void()> read;
        };
        const Row rows[] = {
            {"detection", "d:/corpus/LEXIQUE.txt",
             [&] { find_unknown_forms(files(), res, corpus, {}, "d:/corpus/LEXIQUE.txt", {false, false, 1, 1}); }},
            {"suggestions", "d:/corpus/MANQUANTS/INCONNUS.txt", [&] { suggest_corrections(files(), t, "d:/corpus/MANQUANTS", 1); }},
            {"session", "d:/corpus/MANQUANTS/LISTE_FC.txt", [&] { read_session(files(), "d:/corpus/MANQUANTS", "_FC"); }},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.reader) + ", count \"" + std::string(count) + "\"");
            EXPECT_EQ(failure_message(row.read), "Erreur : effectif illisible : " + std::string(count) + " (fichier " +
                                                      std::string(row.file) + ", ligne 2)");
        }
    }
}

}  // namespace
}  // namespace vd::testing
