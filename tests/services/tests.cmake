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
# A number beyond double range is a problem with its key path, not an abort.
add_test(NAME settings_check_out_of_range
  COMMAND coinstack settings check ${CMAKE_CURRENT_LIST_DIR}/out_of_range.json)
set_tests_properties(settings_check_out_of_range PROPERTIES
  PASS_REGULAR_EXPRESSION "gameplaySettings\\.startingBudget: out of range: 1e309.*1 problem")
set_tests_properties(settings_check_assets settings_check_wrong_type settings_check_wrong_type_exit settings_check_out_of_range PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
