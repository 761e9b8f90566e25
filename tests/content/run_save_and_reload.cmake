# Plays two scenario scripts one after the other on the same data folder: the first leaves a
# saved game, the second starts from it. Each script checks its state with expect lines.
# With -DSAVE=FILE the first starts from that save instead of a first start.
#   cmake -DBINARY=... -DFIRST=... -DSECOND=... -DDATA_DIR=... -DDUMP_DIR=... [-DSAVE=...] -P run_save_and_reload.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
if(SAVE)
  file(COPY_FILE "${SAVE}" "${DATA_DIR}/GameData.dat")
endif()
foreach(script IN ITEMS "${FIRST}" "${SECOND}")
  get_filename_component(name "${script}" NAME_WE)
  execute_process(COMMAND "${BINARY}" --headless --script "${script}" --dump "${DUMP_DIR}/reload-${name}.json" --seed 1
      --data-dir "${DATA_DIR}"
    WORKING_DIRECTORY "${DUMP_DIR}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "${name}: exit code ${code}\nstderr:\n${err}")
  endif()
  if(NOT EXISTS "${DATA_DIR}/GameData.dat")
    message(FATAL_ERROR "${name}: no save file in ${DATA_DIR}")
  endif()
endforeach()
