# The fuzz targets: fuzz/targets/<name>.cpp, each with its seed corpus in fuzz/seeds/<name>/. Read by
# fuzz/CMakeLists.txt (libFuzzer programs, -DVIRDALON_FUZZ=ON) and by tests/fuzz (the seed replay).
set(VD_FUZZ_TARGETS
  token_tags
  tagged_line_split
  string_split
  segmenter
  utf8_conversion
  list_choice
  resource_loaders
  dictionary_table
  context_resources
  compound_table
  facmap_matrix
  html_page)
set(VD_FUZZ_LIBRARIES toolkit segmentation autotag corpus_tools facmap_core)
list(APPEND VD_FUZZ_TARGETS extraction)
list(APPEND VD_FUZZ_LIBRARIES exploration_views)
list(APPEND VD_FUZZ_TARGETS review_reports)
list(APPEND VD_FUZZ_LIBRARIES review)
