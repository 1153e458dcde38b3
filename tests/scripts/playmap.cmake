# The game's own command line and the player's map files it refuses, through the program.
add_test(NAME PlayMap.GameRefusesBadOptionsAndMapFiles
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/playmap_test.sh $<TARGET_FILE:rondivale>
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(PlayMap.GameRefusesBadOptionsAndMapFiles PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
