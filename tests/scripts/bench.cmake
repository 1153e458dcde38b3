# The benchmark keeps building and running: a few frames of every map, no figures asserted.
add_test(NAME Bench.RunsEveryMapBriefly
  COMMAND rondivale-bench --frames 5 --entries 1 --no-scale
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(Bench.RunsEveryMapBriefly PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy" PASS_REGULAR_EXPRESSION "bench: worst entry" TIMEOUT 300)
