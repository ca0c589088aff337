# The aids of the frame AF1 over a DCP fixture.
set(dcp ${PROJECT_SOURCE_DIR}/tests/fixtures/dcp)
vd_add_script_test(script_exploration_aids
  SCRIPT exploration_aids/aids.vds EXPECTED exploration_aids/aids.out
  FOLDERS d/KELMORAN/kelmo_res COPIES ${dcp}/DCP=d/C/DCP ${dcp}/sub=d/C/sub ${dcp}/REPERTOIRE.txt=d/C ${dcp}/LONG.txt=d/C
  COMPARE ${dcp}/expected=d/C)
