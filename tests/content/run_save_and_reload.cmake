# Plays two scenario scripts one after the other on the same data folder: the first leaves a
# saved game, the second starts from it an hour later. Each script checks its state with expect
# lines, and the world section of the first run's last dump (the state it saved at quit) must
# equal, whole, the one the second script dumps as "reload-loaded.json" once the save is loaded.
# With -DSAVE=FILE the first starts from that save instead of a first start. A "# settings: PATH"
# line in the first script puts that settings document in the data folder, as for a scenario.
#   cmake -DBINARY=... -DFIRST=... -DSECOND=... -DDATA_DIR=... -DDUMP_DIR=... -DPYTHON=... -DDIFF=...
#     [-DSAVE=...] [-DSECOND_CLOCK=...] [-DCOMPARE_WORLD=OFF] -P run_save_and_reload.cmake
# COMPARE_WORLD=OFF is for a first script that quits in the middle of something the save settles
# (an exchange paid out at the pause, say): its second script checks what came back instead.
if(NOT DEFINED COMPARE_WORLD)
  set(COMPARE_WORLD ON)
endif()
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}" "${DUMP_DIR}")
if(SAVE)
  file(COPY_FILE "${SAVE}" "${DATA_DIR}/GameData.dat")
endif()
file(STRINGS "${FIRST}" settings_line REGEX "^# settings: *(.+)$")
if(settings_line)
  string(REGEX REPLACE "^# settings: *" "" settings_path "${settings_line}")
  get_filename_component(first_dir "${FIRST}" DIRECTORY)
  get_filename_component(settings_path "${settings_path}" ABSOLUTE BASE_DIR "${first_dir}")
  file(COPY_FILE "${settings_path}" "${DATA_DIR}/settings_cache.json")
endif()
file(REMOVE "${DUMP_DIR}/reload-loaded.json")
set(clocks 2026-03-04T12:00:00 2026-03-04T13:00:00)
# -DSECOND_CLOCK=T: the second start comes back at T instead (a quick return, say).
if(SECOND_CLOCK)
  set(clocks 2026-03-04T12:00:00 ${SECOND_CLOCK})
endif()
set(run 0)
foreach(script IN ITEMS "${FIRST}" "${SECOND}")
  get_filename_component(name "${script}" NAME_WE)
  list(GET clocks ${run} clock)
  math(EXPR run "${run} + 1")
  execute_process(COMMAND "${BINARY}" --headless --script "${script}" --dump "${DUMP_DIR}/reload-${name}.json" --seed 1
      --clock ${clock} --data-dir "${DATA_DIR}"
    WORKING_DIRECTORY "${DUMP_DIR}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "${name}: exit code ${code}\nstderr:\n${err}")
  endif()
  if(NOT EXISTS "${DATA_DIR}/GameData.dat")
    message(FATAL_ERROR "${name}: no save file in ${DATA_DIR}")
  endif()
endforeach()

if(NOT COMPARE_WORLD)
  return()
endif()

# Nothing of the world section is left out. What could change across a reload does not here:
# the first run ends with every tray full, so the hour away adds nothing, and each farm's
# offlineGenerated (what the offline generator added on this start) is 0 on both sides, the
# first run being a first start. A script that left room in a tray would have to leave out that
# farm's offlineGenerated and storage.
get_filename_component(first_name "${FIRST}" NAME_WE)
set(saved_file "${DUMP_DIR}/reload-${first_name}.json")
set(loaded_file "${DUMP_DIR}/reload-loaded.json")
if(NOT EXISTS "${loaded_file}")
  message(FATAL_ERROR "${SECOND} wrote no reload-loaded.json")
endif()
file(READ "${saved_file}" saved)
file(READ "${loaded_file}" loaded)
string(JSON saved_world GET "${saved}" world)
string(JSON loaded_world GET "${loaded}" world)
if(NOT saved_world STREQUAL loaded_world)
  file(WRITE "${DUMP_DIR}/reload-world-saved.json" "${saved_world}")
  file(WRITE "${DUMP_DIR}/reload-world-loaded.json" "${loaded_world}")
  execute_process(COMMAND "${PYTHON}" "${DIFF}" "${DUMP_DIR}/reload-world-saved.json" "${DUMP_DIR}/reload-world-loaded.json"
    OUTPUT_VARIABLE diff ERROR_VARIABLE diff)
  message(FATAL_ERROR "the world came back other than it was saved (saved -> loaded):\n${diff}")
endif()
