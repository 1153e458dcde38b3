# The browser build (./web.sh) in headless Chromium, driven through the DevTools protocol, against
# this build's Linux game. The first run builds the libraries with emscripten (about 8 minutes on
# two cores); later runs take them from /tmp/rondivale-web-cache. Skips itself without the
# libraries' sources or Chromium. Once, in the normal build: the sanitizers would only watch the
# Linux reference run. The playthrough is replayed under node beside the Linux replay tool.
if(NOT RONDIVALE_SANITIZE AND TARGET rondivale-replay)
  add_test(NAME Web.SitePlaysInChromiumLikeTheLinuxGame
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web_test.sh $<TARGET_FILE:rondivale>
            $<TARGET_FILE:rondivale-replay> ${CMAKE_BINARY_DIR}/web
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Web.SitePlaysInChromiumLikeTheLinuxGame PROPERTIES
    LABELS web TIMEOUT 2700 SKIP_RETURN_CODE 77 COST 4000 FIXTURES_SETUP web_site)
  # The site that test built, opened as a phone on an emulated 4G network from a host that
  # gzips: "Touch the screen to play" within 2.0 s (median of three loads), the rest of the
  # files while the player is on the logos, a file that cannot be fetched named with a retry.
  # Alone on the machine, as it times the page.
  add_test(NAME Web.ReadyToPlayOnAPhoneNetworkWithin2s
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web_phone_load.py
            ${CMAKE_BINARY_DIR}/web/build/site ${CMAKE_BINARY_DIR}/web/phone-network)
  set_tests_properties(Web.ReadyToPlayOnAPhoneNetworkWithin2s PROPERTIES
    LABELS web TIMEOUT 900 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED web_site RUN_SERIAL TRUE)
endif()
