# The settings tool through the real command line.
add_test(NAME settings_check_assets
  COMMAND coinstack settings check ${CMAKE_SOURCE_DIR}/assets/settings.json --complete)
add_test(NAME settings_check_wrong_type
  COMMAND coinstack settings check ${CMAKE_CURRENT_LIST_DIR}/wrong_type.json)
# The message names the key path; a second run checks the failing exit code.
add_test(NAME settings_check_wrong_type_exit
  COMMAND coinstack settings check ${CMAKE_CURRENT_LIST_DIR}/wrong_type.json)
set_tests_properties(settings_check_wrong_type_exit PROPERTIES WILL_FAIL TRUE)
set_tests_properties(settings_check_wrong_type PROPERTIES
  PASS_REGULAR_EXPRESSION "gameplaySettings\\.rewardVideos\\.cashRain\\.cooldown: wrong type")
set_tests_properties(settings_check_assets settings_check_wrong_type settings_check_wrong_type_exit PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
