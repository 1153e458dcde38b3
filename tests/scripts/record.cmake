# A run recorded from a key script by rondivale-record is one the game watches to the same frame.
if(TARGET rondivale-record)
  add_test(NAME Record.AScriptsRunReplaysInTheGame
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/record_test.sh $<TARGET_FILE:rondivale-record>
            $<TARGET_FILE:rondivale>
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Record.AScriptsRunReplaysInTheGame PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
