# Writes OUTPUT, a CTest file with one test per GoogleTest suite of PROGRAM (see
# TestSuites.cmake). Run after each build of PROGRAM.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE failed
                TIMEOUT 120)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${failed}):\n${errors}${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(text "# Made by cmake/ListTestSuites.cmake from ${PROGRAM} --gtest_list_tests\n")
set(count 0)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot (a type comment may follow).
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND text "add_test([==[${NAME}/${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
                       "set_tests_properties([==[${NAME}/${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} lists no test suites:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${text}")
