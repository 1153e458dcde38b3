# The Debian package, unpacked and played through its launcher in an X window. Packaging an
# instrumented binary tells nothing new, so the sanitizer build leaves it out.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Install.DebianPackageSavesInThePlayersFolder
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/install_test.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/install-test)
  set_tests_properties(Install.DebianPackageSavesInThePlayersFolder PROPERTIES
    LABELS install TIMEOUT 300)
endif()
