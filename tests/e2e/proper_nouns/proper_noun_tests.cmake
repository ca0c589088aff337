# "Identification inconnus" of the proper nouns over copies of the candidates fixture.
set(np ${PROJECT_SOURCE_DIR}/tests/fixtures/proper_nouns)
set(np_copies ${np}/RECHNP=d/C/RECHNP ${np}/REPERTOIRE.txt=d/C)
foreach(run ten interrupt passer)
  vd_add_script_test(script_proper_nouns_${run}
    SCRIPT proper_nouns/${run}.vds EXPECTED proper_nouns/${run}.out
    FOLDERS d/KELMORAN/kelmo_res COPIES ${np_copies} COMPARE ${np}/expected_${run}=d/C/RECHNP)
endforeach()
vd_add_script_test(script_proper_nouns_resume
  SCRIPT proper_nouns/resume.vds EXPECTED proper_nouns/resume.out SETUP proper_nouns/ten.vds
  FOLDERS d/KELMORAN/kelmo_res COPIES ${np_copies} COMPARE ${np}/expected_resume=d/C/RECHNP)
vd_add_script_test(script_proper_nouns_past_end
  SCRIPT proper_nouns/past_end.vds EXPECTED proper_nouns/past_end.out SETUP proper_nouns/passer.vds
  FOLDERS d/KELMORAN/kelmo_res COPIES ${np_copies} COMPARE ${np}/expected_passer=d/C/RECHNP)
