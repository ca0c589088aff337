# "Levée simples ambigus" over copies of the review fixture: the three reports whose absence ends the
# application, then a start with its backups and the frame of the presentation choice.
set(review ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_review)
set(texts ${review}/textes=d/C/SORVEN_TT ${review}/REPERTOIRE.txt=d/C)
set(reports "${review}/rapports/#F_ETAT.txt=d/C/SORVEN_TT" "${review}/rapports/#BILAN.txt=d/C/SORVEN_TT")
set(automate ${review}/AVANT_AUTOMATE_SIMPLES=d/C/SORVEN_TT/AVANT_AUTOMATE_SIMPLES)

vd_add_script_test(script_review_without_automatic_pass
  SCRIPT review/without_automatic_pass.vds EXPECTED review/without_automatic_pass.out
  FOLDERS d/KELMORAN/kelmo_res COPIES ${texts} ${review}/rapports=d/C/SORVEN_TT)
vd_add_script_test(script_review_without_index_ms
  SCRIPT review/without_index_ms.vds EXPECTED review/without_index_ms.out
  FOLDERS d/KELMORAN/kelmo_res COPIES ${texts} ${reports} ${automate}
          "${review}/rapports/#INDEX_LEMMES.txt=d/C/SORVEN_TT")
vd_add_script_test(script_review_without_index_lemmes
  SCRIPT review/without_index_lemmes.vds EXPECTED review/without_index_lemmes.out
  FOLDERS d/KELMORAN/kelmo_res COPIES ${texts} ${reports} ${automate}
          "${review}/rapports/#INDEX_ms.txt=d/C/SORVEN_TT")
vd_add_script_test(script_review_start
  SCRIPT review/start.vds EXPECTED review/start.out
  FOLDERS d/KELMORAN/kelmo_res COPIES ${texts} ${review}/rapports=d/C/SORVEN_TT ${automate}
  COMPARE ${review}/textes=d/C/SORVEN_TT/AVANT_LEVCON/20240102_030405 ${review}/textes=d/C/SORVEN_TT)

set(cases ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_review_cases)
vd_add_script_test(script_review_session
  SCRIPT review/session.vds EXPECTED review/session.out
  FOLDERS d/KELMORAN/kelmo_res
  COPIES ${cases}/textes=d/C/SORVEN_TT ${cases}/REPERTOIRE.txt=d/C ${cases}/rapports=d/C/SORVEN_TT
         ${cases}/AVANT_AUTOMATE_SIMPLES=d/C/SORVEN_TT/AVANT_AUTOMATE_SIMPLES
  COMPARE ${cases}/expected_session=d/C/SORVEN_TT)
vd_add_script_test(script_review_priority_close
  SCRIPT review/priority_close.vds EXPECTED review/priority_close.out
  FOLDERS d/KELMORAN/kelmo_res
  COPIES ${cases}/textes=d/C/SORVEN_TT ${cases}/REPERTOIRE.txt=d/C ${cases}/rapports=d/C/SORVEN_TT
         ${cases}/AVANT_AUTOMATE_SIMPLES=d/C/SORVEN_TT/AVANT_AUTOMATE_SIMPLES
  COMPARE ${cases}/expected_priority=d/C/SORVEN_TT)
