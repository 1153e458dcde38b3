# The Windows zip, cross-built from third_party/ and played under Wine against this build's Linux
# game. The first run builds the libraries (4 to 13 minutes on two cores); later runs take
# them from /tmp/rondivale-windows-cache. Skips itself without the libraries' sources. Once, in
# the normal build: the sanitizers would only watch the Linux reference run.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Windows.ZipPlaysUnderWineLikeTheLinuxGame
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/windows_test.sh $<TARGET_FILE:rondivale>
            ${CMAKE_BINARY_DIR}/windows
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Windows.ZipPlaysUnderWineLikeTheLinuxGame PROPERTIES
    LABELS windows TIMEOUT 2700 SKIP_RETURN_CODE 77 COST 5000)
endif()
