# A run recorded from a key script by rondivale-record is one the game watches to the same frame.
if(TARGET rondivale-record)
  add_test(NAME Record.AScriptsRunReplaysInTheGame
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/record_test.sh $<TARGET_FILE:rondivale-record>
            $<TARGET_FILE:rondivale>
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Record.AScriptsRunReplaysInTheGame PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
# Keys searched with the generator seeded once, as the game seeds a run, record a run the game
# watches to its end.
if(TARGET rondivale-record AND TARGET rondivale-replay)
  add_test(NAME Replay.SeededOnceRouteIsARecordedRun
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/seed_once_test.sh $<TARGET_FILE:rondivale-replay>
            $<TARGET_FILE:rondivale-record> $<TARGET_FILE:rondivale>
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # A route search over a whole map and a replay at the game's speed: 80 s in the normal build,
  # past ten minutes under the sanitizers on a busy machine, which leave the slow tests out.
  set_tests_properties(Replay.SeededOnceRouteIsARecordedRun PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 600 LABELS slow)
endif()
