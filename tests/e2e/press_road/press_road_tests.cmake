# A press corpus from import to the factor map, with the small fixture resource folders and the real
# facmap: press_road_index.vds imports two exports (tests/fixtures/press_road) and segments, tags, exports
# and indexes them (it ends the application, as "Indexer" does), press_road.vds walks on to "AFC";
# check_results.py then checks every count against its own reading of the exports.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(press_road ${CMAKE_CURRENT_SOURCE_DIR}/press_road)
vd_add_script_test(script_press_road
  SETUP press_road/press_road_index.vds SCRIPT press_road/press_road.vds EXPECTED press_road/press_road.out
  COPIES ${PROJECT_SOURCE_DIR}/tests/fixtures/kelmo_res=c/KELMORAN/kelmo_res
         ${PROJECT_SOURCE_DIR}/tests/fixtures/kelmo_res_autotag=c/KELMORAN/kelmo_res
         ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/drive/KELMORAN/kelmo_res=c/KELMORAN/kelmo_res
         ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_import/kelmo_res=c/KELMORAN/kelmo_res
         ${facmap_install}=c/KELMORAN/facmap ${PROJECT_SOURCE_DIR}/tests/fixtures/press_road/PRESSE=d/PRESSE
         ${press_road}/items.txt=d/PRESSE)
set_tests_properties(script_press_road PROPERTIES FIXTURES_SETUP press_road)
add_test(NAME press_road_results
  COMMAND ${Python3_EXECUTABLE} ${press_road}/check_results.py ${CMAKE_CURRENT_BINARY_DIR}/script_press_road
          ${press_road}/press_road.out)
set_tests_properties(press_road_results PROPERTIES FIXTURES_REQUIRED press_road)
