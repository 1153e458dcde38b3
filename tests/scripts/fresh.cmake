# A new player's machine: a minimal Debian 12 root where ./play.sh and then ./test.sh must work
# from a clean clone (10 to 15 minutes). It runs once, in the normal build; inside that root,
# where the same suite runs again, it skips itself. Its high cost makes CTest start it first,
# so the rest of the suite runs beside it instead of after it. The guard test shows that a root with
# anything still mounted in it is never deleted.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Fresh.PlayThenTestOnANewDebianMachine
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/fresh_machine.sh ${CMAKE_BINARY_DIR}/fresh)
  set_tests_properties(Fresh.PlayThenTestOnANewDebianMachine PROPERTIES
    LABELS "fresh;slow" TIMEOUT 3600 SKIP_RETURN_CODE 77 COST 10000)
  add_test(NAME Fresh.RootWithAMountIsNeverDeleted
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/fresh_guard_test.sh)
  set_tests_properties(Fresh.RootWithAMountIsNeverDeleted PROPERTIES
    LABELS fresh TIMEOUT 60 SKIP_RETURN_CODE 77)
endif()
# Setup after an interrupted or failed run, and after the project moved: rebuilds the game
# a few times, so only the normal build runs it.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Setup.RecoversFromBrokenBuildFolders
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/setup_recovery_test.sh
            ${CMAKE_BINARY_DIR}/setup-recovery)
  set_tests_properties(Setup.RecoversFromBrokenBuildFolders PROPERTIES
    LABELS slow TIMEOUT 1800 COST 1000)
endif()
