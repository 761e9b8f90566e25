# The default world saved by one run and reloaded by the next.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME content.world_save_and_reload
  COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack>
    -DFIRST=${CMAKE_SOURCE_DIR}/tests/scenarios/world_first_farm.script
    -DSECOND=${CMAKE_CURRENT_LIST_DIR}/world_reload.script
    -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/content-reload-data -DDUMP_DIR=${CMAKE_CURRENT_BINARY_DIR}
    -DPYTHON=${Python3_EXECUTABLE} -DDIFF=${CMAKE_SOURCE_DIR}/tests/scenarios/dump_diff.py
    -P ${CMAKE_CURRENT_LIST_DIR}/run_save_and_reload.cmake)
set_tests_properties(content.world_save_and_reload PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
  LABELS scenario TIMEOUT 240)

# Workers hired and carrying when the game saves come back as they were. The world is not
# compared whole: the farms' trays had room, so the hour away fills them, and the house's tray
# comes back grouped by kind, as its record counts it.
add_test(NAME content.workers_save_and_reload
  COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:coinstack>
    -DFIRST=${CMAKE_SOURCE_DIR}/tests/scenarios/workers_room0.script
    -DSECOND=${CMAKE_CURRENT_LIST_DIR}/workers_reload.script
    -DSAVE=${CMAKE_SOURCE_DIR}/tests/fixtures/saves/room0_workers.dat -DCOMPARE_WORLD=OFF
    -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/workers-reload-data -DDUMP_DIR=${CMAKE_CURRENT_BINARY_DIR}
    -DPYTHON=${Python3_EXECUTABLE} -DDIFF=${CMAKE_SOURCE_DIR}/tests/scenarios/dump_diff.py
    -P ${CMAKE_CURRENT_LIST_DIR}/run_save_and_reload.cmake)
set_tests_properties(content.workers_save_and_reload PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
  LABELS scenario TIMEOUT 240)
