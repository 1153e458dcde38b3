# The map generator rebuilds the committed maps byte for byte and their checks still hold
# (shapes, placements, the scripted places and a route through every map). It needs no build,
# so only the normal build runs it.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Maps.GeneratorRebuildsTheCommittedMaps
    COMMAND /usr/bin/python3 -m unittest tools/test_maps.py
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The limits of every map (length, timing, fairness, moving enemies) are measured with the
  # measuring program of this build.
  set_tests_properties(Maps.GeneratorRebuildsTheCommittedMaps PROPERTIES TIMEOUT 1200
    ENVIRONMENT "RONDIVALE_MEASURER=$<TARGET_FILE:rondivale-measure>")
endif()
# A map edited in Tiled comes back into its source (tools/import_map.py), and any map file is
# searched for a route to its end (tools/can_finish.py).
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Maps.EditedMapComesBackIntoItsSource
    COMMAND /usr/bin/python3 -m unittest tools/test_import_map.py
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_test(NAME Maps.LimitsHoldAtAndBesideTheirValues
    COMMAND /usr/bin/python3 -m unittest tools/test_map_limits.py
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_test(NAME Maps.CanFinishSearchesAnyMapFile
    COMMAND /usr/bin/python3 -m unittest tools/test_can_finish.py
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
# A link made by tools/share_link.py is read by the web page's own script (under node, with the
# browser's deflate-raw) into the very map and run it was made from.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Maps.ShareLinksOpenOnThePage
    COMMAND /usr/bin/python3 -m unittest tools/test_share_link.py
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
