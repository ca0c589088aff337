# "Levée composés ambigus" over copies of the compound review fixture.
set(cr ${PROJECT_SOURCE_DIR}/tests/fixtures/corpus_compound_review)
set(cr_copies ${cr}/SORVEN_TT=d/C/SORVEN_TT ${cr}/REPERTOIRE.txt=d/C ${cr}/CONTROLE_COMPOSES=d/C/SORVEN_TT/CONTROLE_COMPOSES)
vd_add_script_test(script_compound_review_first
  SCRIPT compound_review/first_review.vds EXPECTED compound_review/first_review.out
  FOLDERS d/KELMORAN/kelmo_res COPIES ${cr_copies}
  COMPARE ${cr}/expected_first=d/C/SORVEN_TT ${cr}/SORVEN_TT=d/C/SORVEN_TT/AVANT_LCA/20240102_030405)
vd_add_script_test(script_compound_review_resume
  SCRIPT compound_review/resume.vds EXPECTED compound_review/resume.out SETUP compound_review/first_review.vds
  FOLDERS d/KELMORAN/kelmo_res COPIES ${cr_copies}
  COMPARE ${cr}/expected_resume=d/C/SORVEN_TT ${cr}/SORVEN_TT=d/C/SORVEN_TT/AVANT_LCA/20240102_030405
          ${cr}/expected_resume_backup=d/C/SORVEN_TT/AVANT_LCA/20240102_030405_2
  # Both reviews open within the frozen clock's one second: the second keeps its backup beside the first.
  ABSENT d/C/SORVEN_TT/AVANT_LCA/20240102_030405/20240102_030405)
vd_add_script_test(script_compound_review_close
  SCRIPT compound_review/close.vds EXPECTED compound_review/close.out
  FOLDERS d/KELMORAN/kelmo_res COPIES ${cr_copies}
  COMPARE ${cr}/expected_close=d/C/SORVEN_TT)
vd_add_script_test(script_compound_review_missing_folder
  SCRIPT compound_review/missing_folder.vds EXPECTED compound_review/missing_folder.out
  FOLDERS d/KELMORAN/kelmo_res COPIES ${cr}/SORVEN_TT=d/C/SORVEN_TT ${cr}/REPERTOIRE.txt=d/C
  ABSENT d/C/SORVEN_TT/AVANT_LCA)
