# The word-sequence commands of the statistics window over tests/fixtures/corpus_stats, with the
# plain and tagged texts and the resource lists of tests/fixtures/sequences.
set(sequences ${PROJECT_SOURCE_DIR}/tests/fixtures/sequences)
vd_add_script_test(script_sequences
  SCRIPT sequences/sequences.vds EXPECTED sequences/sequences.out
  COPIES ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/corpus=d/corpus ${sequences}/corpus=d/corpus
         ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/expected/lexique/L0/LEXIQUES=d/corpus/LEXIQUES
         ${sequences}/LISTE_SEQ.txt=d/corpus/LEXIQUES/PARMOIS_REPERTOIRE
         ${PROJECT_SOURCE_DIR}/tests/fixtures/kelmo_res/dico/sorven=c/KELMORAN/kelmo_res/dico/sorven
         ${sequences}/kelmo_res=c/KELMORAN/kelmo_res
  COMPARE ${sequences}/expected=d/corpus ${sequences}/expected_trace=c
  ABSENT d/corpus/REPERAGES/licorne.txt d/corpus/SEQUENCES/licorne.txt)
vd_add_script_test(script_sequence_levels
  SCRIPT sequences/sequence_levels.vds EXPECTED sequences/sequence_levels.out
  COPIES ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/drive=c ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/corpus=d/corpus
         ${sequences}/COURTE.txt=d/corpus ${sequences}/lexindex=d/corpus/SORVEN_TT/LEXINDEX
  COMPARE ${sequences}/expected_levels=d/corpus/LEXIQUES/PARMOIS_REPERTOIRE
  ABSENT d/corpus/LEXIQUES/PARMOIS_COURTE)
vd_add_script_test(script_sequence_undated
  SCRIPT sequences/undated.vds EXPECTED sequences/undated.out
  COPIES ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/drive=c ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/corpus=d/corpus
         ${sequences}/COURTE.txt=d/corpus
  ABSENT d/corpus/REPERAGES)
