# The real game played with SDL2's virtual gamepad, loaded into it with LD_PRELOAD; the replay
# tool draws the same screens reached with the keyboard.
add_library(rondivale_virtual_pad MODULE ${CMAKE_CURRENT_SOURCE_DIR}/pad/VirtualPad.cpp)
target_include_directories(rondivale_virtual_pad PRIVATE ${SDL_INCLUDE_DIR})
target_link_libraries(rondivale_virtual_pad PRIVATE ${CMAKE_DL_LIBS})
if(TARGET rondivale-replay)
add_test(NAME Gamepad.PlaysTheRealGameFromTheTitleIntoPlayAndPause
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/gamepad_test.sh $<TARGET_FILE:rondivale>
          $<TARGET_FILE:rondivale_virtual_pad> $<TARGET_FILE:rondivale-replay>
          ${CMAKE_BINARY_DIR}/gamepad
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(Gamepad.PlaysTheRealGameFromTheTitleIntoPlayAndPause PROPERTIES TIMEOUT 180)
endif()
