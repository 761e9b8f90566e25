# One CTest per scenario script; each script's header says what it expects. A script with a
# dump in golden/ (same name, .json) must also end in exactly that state: scripts/golden
# rewrites them when the game is meant to play differently.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Every scenario plays on this clock, so saves and offline time come out the same every run.
set(scenario_clock 2026-03-04T12:00:00)
set(scenario_env "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
file(GLOB scenario_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.script)
file(GLOB golden_dumps CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/golden/*.json)
foreach(script IN LISTS scenario_scripts)
  get_filename_component(name ${script} NAME_WE)
  set(golden ${CMAKE_CURRENT_LIST_DIR}/golden/${name}.json)
  set(labels scenario)
  set(golden_args "")
  if(golden IN_LIST golden_dumps)
    list(APPEND labels golden)
    set(golden_args -DGOLDEN=${golden} -DPYTHON=${Python3_EXECUTABLE} -DDIFF=${CMAKE_CURRENT_LIST_DIR}/dump_diff.py)
  endif()
  add_test(NAME scenario.${name}
    COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack> -DSCRIPT=${script}
      -DDUMP=${CMAKE_CURRENT_BINARY_DIR}/scenario-${name}.json -DCLOCK=${scenario_clock}
      -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${name} ${golden_args}
      -P ${CMAKE_CURRENT_LIST_DIR}/run_scenario.cmake)
  # A long playthrough says how many seconds it may take with "# timeout: N" in its header.
  set(timeout 120)
  file(STRINGS ${script} timeout_line REGEX "^# timeout: *[0-9]+ *$" LIMIT_COUNT 1)
  if(timeout_line MATCHES "([0-9]+)")
    set(timeout ${CMAKE_MATCH_1})
  endif()
  set_tests_properties(scenario.${name} PROPERTIES ENVIRONMENT "${scenario_env}" LABELS "${labels}" TIMEOUT ${timeout})
  # The same script with --fast-forward must end in the same state, dump for dump.
  add_test(NAME scenario.${name}.fast_forward
    COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack> -DSCRIPT=${script} -DCLOCK=${scenario_clock}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/fast-forward/${name} -DPYTHON=${Python3_EXECUTABLE}
      -DDIFF=${CMAKE_CURRENT_LIST_DIR}/dump_diff.py -P ${CMAKE_CURRENT_LIST_DIR}/run_fast_forward.cmake)
  math(EXPR fast_timeout "${timeout} * 2")
  set_tests_properties(scenario.${name}.fast_forward PROPERTIES ENVIRONMENT "${scenario_env}"
    LABELS "scenario;fast_forward" TIMEOUT ${fast_timeout})
  # "# then: FILE" (relative to this folder): the game the script leaves is started again and
  # FILE is played on it, as a player closing the app and coming back.
  file(STRINGS ${script} then_line REGEX "^# then: *[^ ]+ *$" LIMIT_COUNT 1)
  if(then_line MATCHES "^# then: *([^ ]+) *$")
    set(second ${CMAKE_CURRENT_LIST_DIR}/${CMAKE_MATCH_1})
    # The first run starts from the script's "# save:" as it does alone; "# then-clock: T" starts
    # the second at T instead of an hour later.
    set(reload_args "")
    file(STRINGS ${script} reload_save_line REGEX "^# save: *[^ ]+ *$" LIMIT_COUNT 1)
    if(reload_save_line MATCHES "^# save: *([^ ]+) *$")
      get_filename_component(reload_save ${CMAKE_MATCH_1} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_LIST_DIR})
      list(APPEND reload_args -DSAVE=${reload_save})
    endif()
    file(STRINGS ${script} then_clock_line REGEX "^# then-clock: *[^ ]+ *$" LIMIT_COUNT 1)
    if(then_clock_line MATCHES "^# then-clock: *([^ ]+) *$")
      list(APPEND reload_args -DSECOND_CLOCK=${CMAKE_MATCH_1})
    endif()
    add_test(NAME scenario.${name}.reload
      COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack> -DFIRST=${script}
        -DSECOND=${second} ${reload_args}
        -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${name}.reload
        -DDUMP_DIR=${CMAKE_CURRENT_BINARY_DIR}/scenario-dumps/${name}.reload
        -DPYTHON=${Python3_EXECUTABLE} -DDIFF=${CMAKE_CURRENT_LIST_DIR}/dump_diff.py -DCOMPARE_WORLD=OFF
        -P ${CMAKE_SOURCE_DIR}/tests/content/run_save_and_reload.cmake)
    set_tests_properties(scenario.${name}.reload PROPERTIES ENVIRONMENT "${scenario_env}" LABELS scenario
      TIMEOUT ${timeout})
  endif()
endforeach()

# The same script, seed and clock give the same dump, byte for byte. The exchange run draws a
# picture too, so the renderer's threads run beside the game.
add_test(NAME scenario.replay_same_dump
  COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack>
    -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/loop_exchange_screenshot.script -DCLOCK=${scenario_clock}
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/replay -DPYTHON=${Python3_EXECUTABLE}
    -DDIFF=${CMAKE_CURRENT_LIST_DIR}/dump_diff.py -P ${CMAKE_CURRENT_LIST_DIR}/run_twice.cmake)
set_tests_properties(scenario.replay_same_dump PROPERTIES ENVIRONMENT "${scenario_env}" LABELS scenario TIMEOUT 240)

# The sound of a run as a player would hear it: the music switched off in one run, then a second
# run's mix written with --audio-out must be silent through the quiet start and ring with the exchange.
add_test(NAME scenario.audio_out_quiet_start_and_exchange
  COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack>
    -DFIRST=${CMAKE_CURRENT_LIST_DIR}/audio_switches.script -DSECOND=${CMAKE_CURRENT_LIST_DIR}/audio/exchange.script
    -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/audio_out -DOUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/audio_out
    -DCLOCK=${scenario_clock} -DPYTHON=${Python3_EXECUTABLE} -DCHECK=${CMAKE_CURRENT_LIST_DIR}/audio/check_wav.py
    -P ${CMAKE_CURRENT_LIST_DIR}/audio/run_audio_out.cmake)
set_tests_properties(scenario.audio_out_quiet_start_and_exchange PROPERTIES ENVIRONMENT "${scenario_env}" LABELS scenario
  TIMEOUT 240)
