# A new player's machine: a minimal root of each Debian release the project supports, where
# ./play.sh and then ./test.sh must work from a clean clone (Debian 12, bookworm, with GCC 12;
# Debian 13, trixie, with GCC 14, which is stricter about includes). They run in the normal build
# only; inside a root, where the same suite runs again, they skip themselves. Their high cost
# makes CTest start them first, so the rest of the suite runs beside them instead of after them.
# The guard test shows that a root with anything still mounted in it is never deleted.
if(NOT RONDIVALE_SANITIZE)
  foreach(release bookworm trixie)
    add_test(NAME Fresh.PlayThenTestOnANewDebianMachine/${release}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/fresh_machine.sh ${release}
              ${CMAKE_BINARY_DIR}/fresh/${release})
    set_tests_properties(Fresh.PlayThenTestOnANewDebianMachine/${release} PROPERTIES
      LABELS "fresh;slow" TIMEOUT 3600 SKIP_RETURN_CODE 77 COST 10000)
  endforeach()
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
