add_test(NAME Window.OpensAndClosesLikeADesktopWindow
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/window_test.sh $<TARGET_FILE:rondivale>
          ${CMAKE_BINARY_DIR}/window.png
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(Window.OpensAndClosesLikeADesktopWindow PROPERTIES TIMEOUT 120)

add_test(NAME Window.FitsTheScreenWithCrispPixels
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/window_size_test.sh $<TARGET_FILE:rondivale>
          ${CMAKE_BINARY_DIR}/window-size
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(Window.FitsTheScreenWithCrispPixels PROPERTIES TIMEOUT 300)

if(TARGET rondivale_virtual_pad)
add_test(NAME Window.FullScreenShowsThePictureBetweenBarsAndGivesTheWindowBack
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/fullscreen_test.sh $<TARGET_FILE:rondivale>
          $<TARGET_FILE:rondivale_virtual_pad> ${CMAKE_BINARY_DIR}/fullscreen
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(Window.FullScreenShowsThePictureBetweenBarsAndGivesTheWindowBack PROPERTIES TIMEOUT 600)
endif()
