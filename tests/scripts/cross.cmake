# The Windows and web builds' shared step after a build killed while an object file was being
# written: the next build starts clean. A program of two files built with the host's compiler:
# a few seconds, so the normal build runs it and the cross compilers are not needed.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Cross.BuildAfterAKilledOneStartsClean
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/cross_recovery_test.sh
            ${CMAKE_BINARY_DIR}/cross-recovery
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Cross.BuildAfterAKilledOneStartsClean PROPERTIES TIMEOUT 300)
endif()
