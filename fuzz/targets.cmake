# The fuzz targets: fuzz/targets/<name>.cpp, each with its seed corpus in fuzz/seeds/<name>/. Read by
# fuzz/CMakeLists.txt (libFuzzer programs, -DVIRDALON_FUZZ=ON), by tests/fuzz (the seed replay) and by
# fuzz/run.sh: one name a line between the parentheses.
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
  html_page
  extraction
  query_engine
  exploration_index
  factor_map_files
  colour_files
  matrix_check
  tei_import
  key_value_import
  separator_import
  europresse_import
  metadata_tables_import
  total_file_split
  press_names
  transliteration_table
  review_sessions
  identification_sessions
  review_reports
  settings_files
  indexer
  automatic_pass
  unknowns_resources
  item_lists
  sequence_expressions
  lexicon_files
  descriptor_lists
  afc_results
  distances
  angulations
  contribution_file
  compound_files
  inflection_tables
  filtering_files
  verb_code_fusion
  compound_integration
  dictionary_maintenance
  whole_line_upkeep
)
set(VD_FUZZ_LIBRARIES toolkit segmentation autotag corpus_tools facmap_core exploration_views exploration_index
    maps analyses review unknowns dictionaries)
