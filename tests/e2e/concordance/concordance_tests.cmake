# The concordance tab and the full text over the index of the three-file exploration corpus.
vd_add_script_test(script_concordance
  SETUP exploration/indexer_sans_casse.vds SCRIPT concordance/concordance.vds EXPECTED concordance/concordance.out
  COPIES ${corpus_explo_copies}
  COMPARE ${PROJECT_SOURCE_DIR}/tests/e2e/concordance/expected=d/CORPUS/REPERTOIRE_VRDN_INDEX/SAUVEGARDES)
