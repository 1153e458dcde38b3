# ./test.sh's test step fails on a build configured without the test suite (a configure that
# dropped the tests must not look like a suite that passed).
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Setup.TestStepFailsWithoutTests
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/suite_step_test.sh
            ${CMAKE_BINARY_DIR}/suite-step)
  set_tests_properties(Setup.TestStepFailsWithoutTests PROPERTIES TIMEOUT 300)
endif()
