#pragma once
// What the query engine's tests compare of two answers to one query that must agree.

#include <gtest/gtest.h>

#include "exploration/index/query_engine.h"

namespace vd::testing {

// Two answers to one query that must agree (run on more threads, or another way): the same occurrences,
// in the same order, with the same places, texts, offsets, lengths and contexts, and the same counts.
inline void expect_same_occurrences(const QueryResults& got, const QueryResults& expected) {
    EXPECT_EQ(got.nb_occurrences, expected.nb_occurrences);
    EXPECT_EQ(got.nb_occurrences_prevu, expected.nb_occurrences_prevu);
    EXPECT_EQ(got.tab_corpus_occ, expected.tab_corpus_occ);
    EXPECT_EQ(got.tab_texte_occ, expected.tab_texte_occ);
    EXPECT_EQ(got.tab_position_occ, expected.tab_position_occ);
    EXPECT_EQ(got.tab_longueur_occ, expected.tab_longueur_occ);
    EXPECT_EQ(got.tab_contexte_gauche, expected.tab_contexte_gauche);
    EXPECT_EQ(got.tab_contexte_droit, expected.tab_contexte_droit);
    EXPECT_EQ(got.tab_occ_par_texte, expected.tab_occ_par_texte);
    EXPECT_EQ(got.repartition_occ, expected.repartition_occ);
}

}  // namespace vd::testing
