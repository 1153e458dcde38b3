# The real binary where no display or sound device can be opened: one clear line, status 1.
add_test(NAME Startup.FailsWithOneLineWithoutDisplayOrSound
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/startup_failure.sh $<TARGET_FILE:rondivale>
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(Startup.FailsWithOneLineWithoutDisplayOrSound PROPERTIES TIMEOUT 300)
