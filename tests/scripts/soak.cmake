# A long session (maps entered and option rows changed again and again) must not cost memory:
# `ctest -L soak` runs it alone. The sanitizer build plays fewer rounds, as every round is many
# times slower there, and leaves the verdict on leaks to LeakSanitizer.
if(RONDIVALE_SANITIZE)
  set(SOAK_ROUNDS 150)
else()
  set(SOAK_ROUNDS 500)
endif()
add_test(NAME Soak.LongSession
  COMMAND rondivale_tests --gtest_filter=Soak.*
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
# A skip would mean the rounds were never played.
set_tests_properties(Soak.LongSession PROPERTIES
  LABELS soak ENVIRONMENT "RONDIVALE_SOAK=${SOAK_ROUNDS}"
  FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]" TIMEOUT 900)
