# The extraction and counting commands of the home window's "&Corpus" menu over a corpus of four
# tagged texts (extractions/corpus); the new corpora are compared with the trees under
# extractions/expected, and the sentence and paragraph corpora are handed to their next step.
set(extractions ${CMAKE_CURRENT_SOURCE_DIR}/extractions)
set(extraction_copies ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_index/drive=c ${extractions}/corpus=d/CORPUS)
vd_add_script_test(script_extraction_sentences
  SCRIPT extractions/sentences.vds EXPECTED extractions/sentences.out
  COPIES ${extraction_copies} ${PROJECT_SOURCE_DIR}/tests/fixtures/kelmo_res=c/KELMORAN/kelmo_res
  COMPARE ${extractions}/expected/sentences=d/CORPUS/EXTRAITS)
vd_add_script_test(script_extraction_stops
  SCRIPT extractions/stops.vds EXPECTED extractions/stops.out COPIES ${extraction_copies}
  ABSENT d/CORPUS/EXTRAITS d/CORPUS/EXTRAITS_2 d/CORPUS/REPERAGES)
vd_add_script_test(script_extraction_paragraphs
  SCRIPT extractions/paragraphs.vds EXPECTED extractions/paragraphs.out COPIES ${extraction_copies}
  COMPARE ${extractions}/expected/paragraphs=d/CORPUS/EXTRAITS_2)
vd_add_script_test(script_extraction_expressions
  SCRIPT extractions/expressions.vds EXPECTED extractions/expressions.out COPIES ${extraction_copies}
  COMPARE ${extractions}/expected/expressions=d/CORPUS/EXTRAITS)
vd_add_script_test(script_extraction_counting
  SETUP extractions/reindex.vds SCRIPT extractions/counting.vds EXPECTED extractions/counting.out
  COPIES ${extraction_copies}
  COMPARE ${extractions}/expected/counting=d/CORPUS/REPERAGES
  ABSENT "d/CORPUS/REPERAGES/ chat .txt" d/CORPUS/REPERAGES/licorne.txt)
vd_add_script_test(script_extraction_documents
  SETUP extractions/reindex.vds SCRIPT extractions/documents.vds EXPECTED extractions/documents.out
  COPIES ${extraction_copies}
  COMPARE ${extractions}/expected/documents=d/CORPUS/EXTRAITS_DOCS
  ABSENT d/CORPUS/EXTRAITS_DOCS/_20240102_030405 "d/CORPUS/EXTRAITS_DOCS/ "
         "d/CORPUS/EXTRAITS_DOCS/ chat " d/CORPUS/EXTRAITS_DOCS/hippopotame)
vd_add_script_test(script_extraction_nothing_found
  SCRIPT extractions/nothing_found.vds EXPECTED extractions/nothing_found.out COPIES ${extraction_copies}
  WHOLE ${extractions}/expected/nothing_found/EXTRAITS=d/CORPUS/EXTRAITS
        ${extractions}/expected/nothing_found/EXTRAITS_2=d/CORPUS/EXTRAITS_2
  ABSENT d/CORPUS/EXTRAITS/Chat_ETC_20240102_030405 d/CORPUS/EXTRAITS/Chaton d/CORPUS/EXTRAITS_2/aboie/EXTRAITS)
