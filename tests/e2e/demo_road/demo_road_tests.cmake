# The tutorial's road on a copy of the demo corpus, with the small fixture resource folders (the
# dictionaries of segmentation and of the automatic pass, the lists of the statistics window) and the
# real facmap: demo_road_index.vds segments, tags and indexes (it ends the application, as "Indexer"
# does), demo_road.vds walks on to the factor map; check_results.py then checks the key results
# against the files written, each by a count of its own.
set(demo_road ${CMAKE_CURRENT_SOURCE_DIR}/demo_road)
vd_add_road_test(demo_road
  COPIES ${PROJECT_SOURCE_DIR}/tests/fixtures/kelmo_res=c/KELMORAN/kelmo_res
         ${PROJECT_SOURCE_DIR}/tests/fixtures/kelmo_res_autotag=c/KELMORAN/kelmo_res
         ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_stats/drive/KELMORAN/kelmo_res=c/KELMORAN/kelmo_res
         ${facmap_install}=c/KELMORAN/facmap ${PROJECT_SOURCE_DIR}/demo=d/DEMO ${demo_road}/items_30.txt=d/DEMO
  CHECK_ARGS ${demo_road}/items_30.txt)
