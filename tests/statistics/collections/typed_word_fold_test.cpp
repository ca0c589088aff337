// Every command of the statistics window that compares a typed word with the forms of the corpus folds
// it one way: "œ" spelt "oe" as the tagged texts spell it, case as the command says. Each runs with
// "cœur", "Cœur", "coeur" and "CŒUR" over one small corpus that holds "coeur", "Coeur" and "COEUR".

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "scratch_corpus.h"
#include "statistics/collections/macro_distribution.h"
#include "statistics/collections/micro_distribution.h"
#include "statistics/collections/sequence_expressions.h"
#include "statistics/collections/table_extraction.h"

using namespace vd;

namespace {

class TypedWordFold : public vd::testing::ScratchCorpus {};

TEST_F(TypedWordFold, EachCommandFindsTheFormsTheTaggedTextsHold) {
    // One text of 2001: "coeur" three times, "Coeur" once, "COEUR" twice, each beside "sang".
    const auto tag = [](const char* f) { return "<M f=" + std::string(f) + " l=coeur_N >" + f + " "; };
    write("d:/c/SORVEN_TT/T_2001_01_01.txt",
          {"<VRDN_ATTR DATE=2001 >", tag("coeur") + tag("sang"), tag("coeur") + tag("sang"), tag("coeur") + tag("sang"),
           tag("Coeur") + tag("sang"), tag("COEUR") + tag("sang"), tag("COEUR") + tag("sang"),
           "<VRDN_ATTR DATE=2002 >", tag("sang")});
    write("d:/c/SORVEN_TT/LEXINDEX/T_2001_01_01.txt",
          {"<---------->", "<M f=coeur >\t3\t!", "<M f=Coeur >\t1\t!", "<M f=COEUR >\t2\t!", "<M f=sang >\t6\t!",
           "<---------->", "<M f=sang >\t1\t!"});
    write("d:/c/SORVEN_TT/TEXTE_NU/T_2001_01_01.txt",
          {"<---------->", "coeur sang coeur sang coeur sang Coeur sang COEUR sang COEUR sang"});
    write("d:/c/SORVEN_TT/TEXTE_MIN/T_2001_01_01.txt",
          {"<---------->", "coeur sang coeur sang coeur sang coeur sang coeur sang coeur sang"});
    const std::string lexique = "coeur\t3\r\nCoeur\t1\r\nCOEUR\t2\r\nrancoeur\t1\r\n";
    const std::vector<std::string> liste = {"T_2001_01_01"};

    struct Row {
        std::string typed;
        std::int32_t macro;       // its row of the macro-distribution, column 2001 (forms lower-cased)
        std::int64_t micro;       // its cooccurrences with "sang", lower-cased forms
        std::int64_t micro_typed; // the same at the level of the forms as typed
        std::int64_t with_case;   // "Quantifier occurrences expression" and the right contexts, case respected
        std::int64_t no_case;     // the same, case not respected
        std::string filtered;     // "Filtrage du lexique par chaîne", anywhere in the form
    };
    const std::vector<Row> rows = {
        {std::string("cœur"_w), 6, 6, 3, 3, 6, "coeur\t3\r\nrancoeur\t1\r\n"},
        {std::string("Cœur"_w), 6, 6, 1, 1, 6, "Coeur\t1\r\n"},
        {"coeur", 6, 6, 3, 3, 6, "coeur\t3\r\nrancoeur\t1\r\n"},
        {std::string("CŒUR"_w), 6, 6, 2, 2, 6, "COEUR\t2\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        const std::vector<std::string> items = {r.typed};
        const MacroInput macro{"d:/c", liste, items, "DATE", std::nullopt, 2, 3};
        const MacroCounts counts = count_macro_distribution(*files_, macro);
        ASSERT_EQ(counts.matrice_comptes.size(), 1u);
        EXPECT_EQ(counts.matrice_comptes[0].front(), r.macro);

        const std::vector<std::string> columns = {"sang"};
        for (const auto& [niveau, expected] : {std::pair{NiveauReleve::lower_forms, r.micro},
                                               std::pair{NiveauReleve::written_forms, r.micro_typed}}) {
            const MicroInput micro{"d:/c", liste, items, columns, niveau, false, 2, 0, "", 2, 10};
            EXPECT_EQ(count_micro_distribution(*files_, micro).total_general, expected);
        }

        using Counts = std::map<long long, std::int64_t>;
        EXPECT_EQ(occurrences_by_year(*files_, "d:/c", liste, r.typed, false), (Counts{{2001, r.with_case}}));
        EXPECT_EQ(occurrences_by_year(*files_, "d:/c", liste, r.typed, true), (Counts{{2001, r.no_case}}));
        // Recherche type "un autre X": the word after each occurrence.
        EXPECT_EQ(right_contexts_text(*files_, "d:/c", liste, r.typed, false, 1), "sang\t" + std::to_string(r.with_case) + "\r\n");
        EXPECT_EQ(right_contexts_text(*files_, "d:/c", liste, r.typed, true, 1), "sang\t" + std::to_string(r.no_case) + "\r\n");

        EXPECT_EQ(filter_lexicon_lines(lexique, r.typed, FilterPosition::anywhere), r.filtered);
    }
}

}  // namespace
