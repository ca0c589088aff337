# Runs virdalon-script on one script in a fresh work folder and checks its exit status, its output
# (against an expected file, byte for byte) and, when given, a pattern its error output must match.
# -DPROGRAM -DSCRIPT -DWORK [-DFOLDERS=a;b] [-DEXPECTED=file] [-DSTATUS=0] [-DERROR_PATTERN=regex]
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(folder IN LISTS FOLDERS)
  file(MAKE_DIRECTORY "${WORK}/${folder}")
endforeach()
get_filename_component(script_name "${SCRIPT}" NAME)
file(COPY "${SCRIPT}" DESTINATION "${WORK}")
execute_process(COMMAND "${PROGRAM}" "${WORK}/${script_name}"
                WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\n--- output\n${output}--- errors\n${errors}")
endif()
if(DEFINED EXPECTED)
  file(READ "${EXPECTED}" expected)
  if(NOT output STREQUAL expected)
    file(WRITE "${WORK}/actual.txt" "${output}")
    message(FATAL_ERROR "output differs from ${EXPECTED} (written to ${WORK}/actual.txt)\n--- output\n${output}")
  endif()
endif()
if(DEFINED ERROR_PATTERN AND NOT errors MATCHES "${ERROR_PATTERN}")
  message(FATAL_ERROR "error output does not match \"${ERROR_PATTERN}\"\n--- errors\n${errors}")
endif()
