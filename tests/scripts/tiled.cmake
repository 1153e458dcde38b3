# The map editor: the extension for Tiled, its installer and its tileset, through Tiled's own
# command line (offscreen). Skipped, with a line saying why, where Tiled is not installed.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Tiled.OpensAndSavesEveryMapAndRefusesBadOnes
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tiled_test.py
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Tiled.OpensAndSavesEveryMapAndRefusesBadOnes PROPERTIES
    TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
