#include "toolkit/formats/compound_files.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "platform/text.h"

using namespace vd;

TEST(CompoundFiles, LinesAndAnalyses) {
    const CompoundLine line = checked_compound_line("pomme de terre,pomme_de_terre.SF:s", "f", 1);
    EXPECT_EQ(line.mots, "pomme de terre");
    EXPECT_EQ(line.analyse, "pomme_de_terre.SF:s");
    struct Row {
        std::string_view analyse, lemme, categorie, code_flexion;
    };
    const Row rows[] = {
        {"pomme_de_terre.SF:s", "pomme_de_terre", "SF", "s"},
        {".R", "", "R", ""},           // no lemma: the words stand for it
        {"carte bleue.SF:p", "carte bleue", "SF", "p"},
        {"a.b.C:x:y", "a", "b.C", "x:y"},  // the first "." and the first ":" after it
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.analyse);
        const CompoundAnalysis a = *decode_compound_analysis(r.analyse);
        EXPECT_EQ(a.lemme, r.lemme);
        EXPECT_EQ(a.categorie, r.categorie);
        EXPECT_EQ(a.code_flexion, r.code_flexion);
    }
    // The blanks of the words and of a lemma written out are joined by "_" in the tag: they are kept.
    for (const std::string_view kept : {"cartes bleues,carte bleue.SF:p", "aujourd'hui encore,.R", "a priori,.R"})
        EXPECT_EQ(compound_line_fault(kept), CompoundFault::none) << kept;
    EXPECT_EQ(compound_word_count("en  fait,.A"), 3);  // two blanks in a row count one word more
    EXPECT_EQ(compound_word_count("seul"), 1);
}

TEST(CompoundFiles, NewSequenceLines) {
    const NewSequenceLine ok = read_new_sequence_line("Été indien,été_indien.SM:s\t2"_w, "N.txt", 1);
    EXPECT_EQ(ok.ligne, "Été indien,été_indien.SM:s"_w);
    EXPECT_EQ(ok.half, CompoundHalf::namb);
    EXPECT_EQ(ok.n, 2);
    EXPECT_EQ(ok.c, 5);
    EXPECT_EQ(read_new_sequence_line("1er mai,.SM\t00", "N.txt", 1).half, CompoundHalf::none);
    EXPECT_EQ(read_new_sequence_line("1er mai,.SM\t001", "N.txt", 1).c, 0);

    // Each fault has one message, whichever command reads the file.
    const std::pair<std::string_view, std::string> faults[] = {
        {"a b,.A", "ligne sans tabulation"},
        {"a b,.A\t3", std::string("code de séquence autre que 0, 1 ou 2"_w)},
        {"a b,.A\t", std::string("code de séquence autre que 0, 1 ou 2"_w)},
        {"a b,.A\t10", std::string("code de séquence autre que 0, 1 ou 2"_w)},
        {"a b,.A\tamb", std::string("code de séquence autre que 0, 1 ou 2"_w)},
        {"a b.A\t1", std::string("ligne de composé sans virgule"_w)},
        {"a b c d e f g h i,.A\t1", std::string("séquence de plus de huit mots"_w)},
    };
    for (const auto& [text, message] : faults) {
        SCOPED_TRACE(text);
        try {
            read_new_sequence_line(text, "N.txt", 4);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), message);
            EXPECT_EQ(f.file(), "N.txt");
            EXPECT_EQ(f.line(), 4);
        }
    }
}
