# One ctest entry per gtest suite instead of one per test: under the sanitizers every process start
# costs about a tenth of a second, hundreds of times over. Each entry runs its suite through
# scripts/run-test-suite, which names every failing test and still runs the rest of the suite when one
# crashes.
#
# quillo_discover_suites(<target> LABELS <labels> [GL_SUITES <suite>...]): after each build of <target>,
# its suites become ctest entries "<target>:<suite>.*" with <labels>; the suites listed in GL_SUITES get the
# label "gl" instead.
#
# Run as a script (cmake -P) it lists the suites of TEST_EXECUTABLE and writes CTEST_FILE.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  # Lists come in with commas: a semicolon would split the command line that passes them.
  string(REPLACE "," ";" TEST_LABELS "${TEST_LABELS}")
  string(REPLACE "," ";" GL_SUITES "${GL_SUITES}")
  execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT rc EQUAL 0)
    file(REMOVE "${CTEST_FILE}")
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${rc}):\n${listing}${errors}")
  endif()
  # Suites are the lines that do not start with a space: "Suite." or "Prefix/Suite/0.  # TypeParam = ...".
  string(REPLACE "\n" ";" lines "${listing}")
  set(content "")
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(labels "${TEST_LABELS}")
      if(suite IN_LIST GL_SUITES)
        set(labels gl)
      endif()
      # Named by binary too: two binaries may hold suites of one name.
      set(name "${TEST_TARGET}:${suite}.*")
      string(APPEND content "add_test([==[${name}]==] [==[${RUNNER}]==] [==[${TEST_EXECUTABLE}]==] [==[${suite}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==])\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suites:\n${listing}")
  endif()
  file(WRITE "${CTEST_FILE}" "${content}")
  return()
endif()

function(quillo_discover_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS;GL_SUITES")
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  string(REPLACE ";" "," labels "${arg_LABELS}")
  string(REPLACE ";" "," glSuites "${arg_GL_SUITES}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}_tests.cmake"
    COMMAND "${CMAKE_COMMAND}" -D "TEST_TARGET=${target}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>" -D "CTEST_FILE=${base}_tests.cmake"
            -D "TEST_LABELS=${labels}" -D "GL_SUITES=${glSuites}"
            -D "RUNNER=${PROJECT_SOURCE_DIR}/scripts/run-test-suite" -P "${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake"
    VERBATIM)
  file(WRITE "${base}_include.cmake"
    "if(EXISTS \"${base}_tests.cmake\")\n"
    "  include(\"${base}_tests.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
