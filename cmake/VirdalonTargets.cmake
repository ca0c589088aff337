# vd_add_library(NAME SOURCES ... DEPS ...): one static library per layer or subsystem.
# Dependencies follow the layering (app -> gui -> shell -> subsystems -> toolkit -> platform). Every
# library sees the whole of src/ on its include path, so the layering of includes is not enforced by
# the compiler or the linker: the CTest test layer_includes (scripts/check_layers.py) refuses an
# include, and a link dependency of a target, on a layer above one's own or on another window's subsystem.
function(vd_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vd_warnings)
endfunction()

# vd_add_test(NAME SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
# Tests find their fixtures through VIRDALON_FIXTURES and their scratch space under the build tree.
# The tests that start threads (the filter VD_THREADS_<NAME> of tests/CMakeLists.txt) carry the label
# "threads"; the others run with thread_watch (see vd_watch_threads).
function(vd_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main vd_warnings)
  # Shared test support (the headless-application fixture) is included as "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VIRDALON_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VIRDALON_SCRATCH="${PROJECT_BINARY_DIR}/test-scratch/${name}")
  include(GoogleTest)
  vd_discover_tests(${name})
endfunction()

# vd_discover_tests(TARGET [VAR=value ...]): registers the tests gtest_discover_tests finds in TARGET.
# Those the filter VD_THREADS_<TARGET> of tests/CMakeLists.txt names (patterns joined by ":"; "*" for
# all) carry the label "threads", which the ThreadSanitizer build runs (ctest -L threads); the others
# run with thread_watch loaded (outside the sanitizer builds), which ends a test at the first thread it
# starts, with a message: no test that runs threads goes without the label.
# In the ThreadSanitizer build, those of them that the filter VD_TSAN_QT_THREADS_<TARGET> names (a part of
# the label's) run with the wider suppressions of tsan_qt_threads.supp (see the top CMakeLists.txt).
function(vd_discover_tests target)
  set(threads "${VD_THREADS_${target}}")
  if(threads)
    set(narrow "${threads}")
    if(VIRDALON_TSAN AND VD_TSAN_QT_THREADS_${target})
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${VD_TSAN_QT_THREADS_${target}}"
                           TEST_LIST ${target}_QT_THREAD_TESTS PROPERTIES TIMEOUT 300 LABELS threads)
      vd_test_environment(${target}_QT_THREAD_TESTS ${ARGN} "TSAN_OPTIONS=${VD_TSAN_QT_THREADS_OPTIONS}")
      set(narrow "${threads}-${VD_TSAN_QT_THREADS_${target}}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${narrow}" TEST_LIST ${target}_THREAD_TESTS
                         PROPERTIES TIMEOUT 300 LABELS threads)
    vd_test_environment(${target}_THREAD_TESTS ${ARGN})
  endif()
  if(NOT threads STREQUAL "*")
    set(others "")
    if(threads)
      set(others TEST_FILTER "-${threads}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${others} TEST_LIST ${target}_OTHER_TESTS
                         PROPERTIES TIMEOUT 300)
    set(watch "")
    if(VD_THREAD_WATCH)
      set(watch "LD_PRELOAD=${VD_THREAD_WATCH}")
      add_dependencies(${target} vd_thread_watch)
    endif()
    vd_test_environment(${target}_OTHER_TESTS ${ARGN} ${watch})
  endif()
endfunction()

# vd_test_environment(LIST [VAR=value ...]): the environment of every test that gtest_discover_tests
# listed in the variable LIST. No test reads the user's home folder or settings: HOME is a folder of
# the build tree and XDG_CONFIG_HOME is emptied (so it falls back to that HOME); the entries given are
# added. gtest_discover_tests cuts a list given in its PROPERTIES into separate arguments, so that only
# the first entry of an ENVIRONMENT list would reach the tests: the whole list is set by a script that
# CTest runs after the discovered tests are known.
function(vd_test_environment list)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/test-home)
  set(environment "HOME=${PROJECT_BINARY_DIR}/test-home" "XDG_CONFIG_HOME=" ${ARGN})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${list}_environment.cmake)
  file(WRITE ${script} "foreach(test IN LISTS ${list})\n"
                       "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${environment}\")\n"
                       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# vd_watch_threads(TEST): for a test made by add_test that runs our programs. Named in VD_THREADS_TESTS
# (tests/CMakeLists.txt), it carries the label "threads", which the ThreadSanitizer build runs
# (ctest -L threads); otherwise it runs with thread_watch loaded (outside the sanitizer builds), which
# ends it at the first thread it starts, with a message: no test that runs threads goes without the label.
function(vd_watch_threads test)
  if(test IN_LIST VD_THREADS_TESTS)
    set_property(TEST ${test} APPEND PROPERTY LABELS threads)
  elseif(VD_THREAD_WATCH)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${VD_THREAD_WATCH}")
  endif()
endfunction()
