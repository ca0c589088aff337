# The map tab of the home window over the three-file exploration corpus (the map menus wait for a
# loaded corpus), with the maps of tests/fixtures/factor_map and a projection file of the statistics
# window's own tests.
set(factor_maps ${PROJECT_SOURCE_DIR}/tests/fixtures/factor_map)
set(factor_map_copies ${corpus_explo_copies} ${factor_maps}/CARTES=d/CARTES
    ${PROJECT_SOURCE_DIR}/tests/fixtures/afc/expected/MACRO_BRUT/coli_PROJ12.txt=d/CARTES)
foreach(script load interaction)
  vd_add_script_test(script_factor_map_${script}
    SETUP exploration/indexer_sans_casse.vds SCRIPT factor_map_tab/${script}.vds EXPECTED factor_map_tab/${script}.out
    COPIES ${factor_map_copies})
endforeach()
vd_add_script_test(script_factor_map_marks
  SETUP exploration/indexer_sans_casse.vds SCRIPT factor_map_tab/marks.vds EXPECTED factor_map_tab/marks.out
  COPIES ${factor_map_copies}
  COMPARE ${factor_maps}/expected_marks=d/CORPUS/REPERTOIRE_VRDN_INDEX)
