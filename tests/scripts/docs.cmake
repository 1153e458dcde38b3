# The README and the docs: every relative link and anchor resolves (tools/check_links.py), and
# the README's moving picture is made from the current game, a frame of each clip equal to the
# replay tool's picture at that frame (tools/make_moving_picture.py). Neither is about memory:
# only the normal build runs them.
if(NOT RONDIVALE_SANITIZE)
  add_test(NAME Docs.LinksResolve
    COMMAND /usr/bin/python3 -m unittest tools/test_check_links.py
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  if(TARGET rondivale-replay)
    add_test(NAME Docs.MovingPictureIsTheCurrentGame
      COMMAND /usr/bin/python3 -m unittest tools/test_moving_picture.py
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(Docs.MovingPictureIsTheCurrentGame PROPERTIES TIMEOUT 900
      ENVIRONMENT "RONDIVALE_REPLAY=$<TARGET_FILE:rondivale-replay>;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endif()
