# The unit tests leave nothing behind: each runs in a process of its own with TMPDIR set to a
# new folder, which must be empty afterwards; a kept or unmakeable scratch folder is said. Once,
# in the normal build: the scratch folders are the same code in both.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Tests.LeaveNothingInTheirTemporaryFolder
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/scripts/scratch_test.py
            $<TARGET_FILE:rondivale_tests>
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Tests.LeaveNothingInTheirTemporaryFolder PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 1800 COST 500)
endif()
