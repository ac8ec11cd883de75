# sf_add_test_suites(TARGET): CTest tests that run the GoogleTest suites of TARGET in
# SF_TEST_PARTS processes, each running whole suites, found after each build by listing the
# program's tests. Every process loads the game's data once, which is most of the time a
# short test takes under the sanitizers: one process per test (gtest_discover_tests) or per
# suite would pay it hundreds of times. Each part is labelled with its suites
# (`ctest -L Menu` runs the part holding the Menu suite).
set(SF_TEST_PARTS 8 CACHE STRING "Processes CTest runs each GoogleTest program's suites in")
function(sf_add_test_suites target)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  # Until the program is built, CTest shows one failing test that says so.
  file(WRITE "${include_file}"
       "if(EXISTS [==[${list_file}]==])\n  include([==[${list_file}]==])\n"
       "else()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "OUTPUT=${list_file}"
            -D "NAME=${target}" -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}" -D "PARTS=${SF_TEST_PARTS}"
            -P "${CMAKE_SOURCE_DIR}/cmake/ListTestSuites.cmake"
    BYPRODUCTS "${list_file}"
    VERBATIM)
  # A change to the listing itself makes the program link (and be listed) again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               "${CMAKE_SOURCE_DIR}/cmake/ListTestSuites.cmake")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
