# The fuzz targets, 30 s each from their seeds, in a clang build of their own beside this one
# (kept between runs, so it only rebuilds what changed). The sanitizer build leaves them out:
# the fuzz build carries the same sanitizers.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Fuzz.ThirtySecondsEach
    COMMAND ${CMAKE_SOURCE_DIR}/tools/fuzz/run.sh --seconds 30 --build ${CMAKE_BINARY_DIR}/fuzz
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Fuzz.ThirtySecondsEach PROPERTIES LABELS fuzz TIMEOUT 1200)
endif()
