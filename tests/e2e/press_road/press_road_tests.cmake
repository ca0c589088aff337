# A press corpus from import to the factor map, with the small fixture resource folders and the real
# facmap: press_road_index.vds imports seven exports (tests/fixtures/press_road) and segments, tags, exports
# and indexes them (it ends the application, as "Indexer" does), press_road.vds walks on to "AFC";
# check_results.py then checks every count against its own reading of the exports.
vd_add_road_test(press_road
  COPIES ${PROJECT_SOURCE_DIR}/tests/fixtures/kelmo_res=c/KELMORAN/kelmo_res
         ${PROJECT_SOURCE_DIR}/tests/fixtures/kelmo_res_autotag=c/KELMORAN/kelmo_res
         ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/drive/KELMORAN/kelmo_res=c/KELMORAN/kelmo_res
         ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_import/kelmo_res=c/KELMORAN/kelmo_res
         ${facmap_install}=c/KELMORAN/facmap ${PROJECT_SOURCE_DIR}/tests/fixtures/press_road/PRESSE=d/PRESSE
         ${CMAKE_CURRENT_SOURCE_DIR}/press_road/items.txt=d/PRESSE)
