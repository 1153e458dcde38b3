# Every parameterised case carries a name in words (its suite's name generator), so that a failure
# in CTest's output says which case failed: a bare index (".../3") fails this test.
add_test(NAME Tests.EveryParameterisedCaseHasAName
  COMMAND sh -c "${CMAKE_CTEST_COMMAND} -N | grep -E '/[0-9]+ *$' && exit 1 || exit 0"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
