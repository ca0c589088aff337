#include "tagging/unknowns/glued_words.h"

#include "corrections_fixture.h"
#include "platform/failure.h"
#include "support/failure.h"

namespace vd::testing {
namespace {

class GluedWordsTest : public CorrectionsFixture {
protected:
    void SetUp() override {
        CorrectionsFixture::SetUp();
        dictionary({"pour", "avion", "bon", "porte", "manteau", "la", "petite", "maison", "de", "a", "ici"});
        bucket_line("rescor/rescor", "tems", "tems\ttemps");
        filtering({{"porte", 50}, {"manteau", 4}, {"maison", 10}, {"a", 1}, {"bon", 0}});
    }
};

TEST_F(GluedWordsTest, Cuts) {
    const GluedWordTables t = load_glued_word_tables(files(), res);
    const struct {
        std::string_view w, cut;
    } cases[] = {
        {"pourl'avion", "pour l' avion\tELIDE"},
        {"l'ici", " l' ici\tELIDE"},            // nothing before the elided word: the cut opens with a blank
        {"jusqu'ici", "jus qu' ici\tELIDE"},    // the first elided word that fits wins
        {"pourl'xyz", ""},                       // an apostrophe is only ever an elision
        {"bonbon", "bon bon\t1000000"},
        {"portemanteau", "porte manteau\t200"},
        {"maisona", "maison a\t10"},             // a part of one letter; "a" is at 1, below the table's floor
        {"bontems", ""},                         // "tems" is only a correction: no part of a cut
        {"lapetitemaison", "la petite maison\tMULTI"},
        {"delapetitemaison", "de la petite maison\tMULTI"},
        {"xyzt", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(glued_word_cut(c.w, t), c.cut) << c.w;
}

TEST_F(GluedWordsTest, ReportOverPartitionFiles) {
    write(disk("corpus/SORVEN_TT/LEXINDEX/t1/NOMBRE_PARTITIONS.txt"), "2\r\n");
    write(disk("corpus/SORVEN_TT/LEXINDEX/t1/1.txt"),
          "<M f=Bonbon l=x >\t3\t1\r\n<M f=bonbon >\t2\t1\r\n\r\n<M f=pourl'avion >\t1\t!\r\n<M f=http://abc >\t1\t!\r\n"
          "<M f=ab@cd >\t1\t!\r\n<M f=abc >\t1\t!\r\n<M f=bontems >\t1\t!\r\n<M f=maison >\t1\t!\r\n"
          "<M f=zzzz >\t1\t!\r\n<M f=porteMANTEAU >\t1\t!\r\n");
    write(disk("corpus/SORVEN_TT/LEXINDEX/t1/2.txt"), "<M f=bonbon >\t1\t!\r\n<M f=portemanteau >\t1\t!\r\n");
    write(disk("corpus/SORVEN_TT/LEXINDEX/t2/NOMBRE_PARTITIONS.txt"), "0\r\n");
    const GluedWordTables t = load_glued_word_tables(files(), res);
    const GluedWordCounts counts = find_glued_words(files(), t, corpus, {"t1", "t2"}, no_progress);
    EXPECT_EQ(read(disk("corpus/MOTS_COUPES.txt")),
              "bonbon\tbon bon\t1000000\r\n"
              "pourl'avion\tpour l' avion\tELIDE\r\n"
              "bontems\tECHEC\r\n"
              "porteMANTEAU\tporte manteau\t200\r\n");
    EXPECT_EQ(counts.coupes, 3);
    EXPECT_EQ(counts.inconnus, 5);
}

// A partition folder that cannot be read whole stops the command with a message naming the file and
// the line, before the report is written: an earlier report stays as it was.
TEST_F(GluedWordsTest, DamagedPartitionsStopBeforeTheReport) {
    const std::string folder = std::string(corpus) + "/SORVEN_TT/LEXINDEX/t1/";
    const struct {
        std::string_view name, count, first;
        std::string message;
    } rows[] = {
        {"a partition file missing", "2", "<M f=bonbon >\t1\t!", "fichier absent (fichier " + folder + "2.txt)"},
        {"no count of partitions", "", "", "nombre de partitions illisible (fichier " + folder + "NOMBRE_PARTITIONS.txt, ligne 1)"},
        {"a line short of its second TAB", "1", "<M f=bonbon >\t1\t!\r\n<M f=portemanteau >\t1",
         "ligne sans tabulation (fichier " + folder + "1.txt, ligne 2)"},
        {"a line without TAB", "1", "<M f=bonbon >\t1\t!\r\n\r\n<M f=portemanteau >",
         "ligne sans tabulation (fichier " + folder + "1.txt, ligne 3)"},
        {"a separator line: a partition holds one text's lines", "1", "<---------->\r\n<M f=bonbon >\t1\t!",
         "ligne sans tabulation (fichier " + folder + "1.txt, ligne 1)"},
        // Issue 103: a count and a form that no index writes were taken without a word.
        {"a count that is no number", "1", "<M f=bonbon >\t1\t!\r\n<M f=portemanteau >\tx\t!",
         "effectif illisible : x (fichier " + folder + "1.txt, ligne 2)"},
        {"a form holding NUL", "1", std::string_view("<M f=porte\0manteau >\t1\t!", 24),
         "forme illisible dans la ligne d'index (fichier " + folder + "1.txt, ligne 1)"},
    };
    const GluedWordTables t = load_glued_word_tables(files(), res);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        fs::remove_all(disk("corpus/SORVEN_TT/LEXINDEX/t1"));
        write(disk("corpus/SORVEN_TT/LEXINDEX/t1/NOMBRE_PARTITIONS.txt"), std::string(row.count) + "\r\n");
        write(disk("corpus/SORVEN_TT/LEXINDEX/t1/1.txt"), std::string(row.first) + "\r\n");
        write(disk("corpus/MOTS_COUPES.txt"), "avant\r\n");
        EXPECT_EQ(failure_message([&] { find_glued_words(files(), t, corpus, {"t1"}, no_progress); }),
                  "Erreur : " + row.message);
        EXPECT_EQ(read(disk("corpus/MOTS_COUPES.txt")), "avant\r\n");
    }
    EXPECT_EQ(failure_message([&] { find_glued_words(files(), t, corpus, {"t9"}, no_progress); }),
              "Erreur : fichier absent (fichier " + std::string(corpus) + "/SORVEN_TT/LEXINDEX/t9/NOMBRE_PARTITIONS.txt)");
}

}  // namespace
}  // namespace vd::testing
