# One CTest per scenario script; each script's header says what it expects.
file(GLOB scenario_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.script)
foreach(script IN LISTS scenario_scripts)
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME scenario.${name}
    COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack> -DSCRIPT=${script}
      -DDUMP=${CMAKE_CURRENT_BINARY_DIR}/scenario-${name}.json
      -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${name} -P ${CMAKE_CURRENT_LIST_DIR}/run_scenario.cmake)
  # A long playthrough says how many seconds it may take with "# timeout: N" in its header.
  set(timeout 120)
  file(STRINGS ${script} timeout_line REGEX "^# timeout: *[0-9]+ *$" LIMIT_COUNT 1)
  if(timeout_line MATCHES "([0-9]+)")
    set(timeout ${CMAKE_MATCH_1})
  endif()
  set_tests_properties(scenario.${name} PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
    LABELS scenario TIMEOUT ${timeout})
  # "# then: FILE" (relative to this folder): the game the script leaves is started again and
  # FILE is played on it, as a player closing the app and coming back.
  file(STRINGS ${script} then_line REGEX "^# then: *[^ ]+ *$" LIMIT_COUNT 1)
  if(then_line MATCHES "^# then: *([^ ]+) *$")
    add_test(NAME scenario.${name}.reload
      COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack> -DFIRST=${script}
        -DSECOND=${CMAKE_CURRENT_LIST_DIR}/${CMAKE_MATCH_1}
        -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${name}.reload -DDUMP_DIR=${CMAKE_CURRENT_BINARY_DIR}
        -P ${CMAKE_SOURCE_DIR}/tests/content/run_save_and_reload.cmake)
    set_tests_properties(scenario.${name}.reload PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
      LABELS scenario TIMEOUT ${timeout})
  endif()
endforeach()
