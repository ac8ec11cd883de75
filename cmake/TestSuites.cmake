# sf_add_test_suites(TARGET): one CTest test per GoogleTest suite of TARGET, found after each
# build by listing the program's tests (like gtest_discover_tests, which makes one per test).
# A suite runs in one process: the game's data is then loaded once per suite, not once per
# test, which is most of the time a test takes under the sanitizers.
function(sf_add_test_suites target)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  # Until the program is built, CTest shows one failing test that says so.
  file(WRITE "${include_file}"
       "if(EXISTS [==[${list_file}]==])\n  include([==[${list_file}]==])\n"
       "else()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "OUTPUT=${list_file}"
            -D "NAME=${target}" -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}"
            -P "${CMAKE_SOURCE_DIR}/cmake/ListTestSuites.cmake"
    BYPRODUCTS "${list_file}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
