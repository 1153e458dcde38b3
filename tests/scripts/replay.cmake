# The replay tool's code is tested in the one test binary, and the committed playthrough is
# played from the logos to the credits by the tool itself.
if(TARGET rondivale_replay)
  target_link_libraries(rondivale_tests PRIVATE rondivale_replay)
endif()
# The measurer's model is checked against the game in the one test binary.
target_link_libraries(rondivale_tests PRIVATE rondivale_measure)
if(TARGET rondivale-replay AND EXISTS ${CMAKE_SOURCE_DIR}/tests/playthrough.keys)
  add_test(NAME Replay.PlaythroughFromTheLogosToTheCredits
    COMMAND $<TARGET_FILE:rondivale-replay> --quiet --shots-dir ${CMAKE_BINARY_DIR}/playthrough-shots
            ${CMAKE_SOURCE_DIR}/tests/playthrough.keys
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Replay.PlaythroughFromTheLogosToTheCredits PROPERTIES
    TIMEOUT 900 FAIL_REGULAR_EXPRESSION "FAILED")
endif()
# The shared command-line reading is tested in the one test binary; the replay tool is checked
# end to end with a table of bad command lines.
target_link_libraries(rondivale_tests PRIVATE rondivale_tool_options)
if(TARGET rondivale-replay)
  add_test(NAME Replay.RefusesBadCommandLines
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/replay_options_test.sh $<TARGET_FILE:rondivale-replay>
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Replay.RefusesBadCommandLines PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
