# Writes OUTPUT, a CTest file that runs the GoogleTest suites of PROGRAM in PARTS processes
# (see TestSuites.cmake). Run after each build of PROGRAM.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE failed
                TIMEOUT 120)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${failed}):\n${errors}${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot (a type comment may follow).
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(LENGTH suites count)
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} lists no test suites:\n${listing}")
endif()
if(count LESS PARTS)
  set(PARTS ${count})
endif()
# Suites are dealt out in turn, so that neighbours (often of one file, alike in cost) spread.
set(text "# Made by cmake/ListTestSuites.cmake from ${PROGRAM} --gtest_list_tests\n")
math(EXPR last "${PARTS} - 1")
foreach(part RANGE ${last})
  set(filter "")
  set(labels "")
  set(i ${part})
  while(i LESS count)
    list(GET suites ${i} suite)
    string(APPEND filter "${suite}.*:")
    list(APPEND labels "${suite}")
    math(EXPR i "${i} + ${PARTS}")
  endwhile()
  string(REGEX REPLACE ":$" "" filter "${filter}")
  math(EXPR n "${part} + 1")
  set(name "${NAME}/part-${n}-of-${PARTS}")
  string(APPEND text
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
    " LABELS [==[${labels}]==])\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
