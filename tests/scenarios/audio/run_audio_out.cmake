# Plays FIRST (switches the music off and quits), then SECOND on the same data folder with
# --audio-out, and checks the WAV against the second run's dump with CHECK.
# Called as: cmake -DBINARY=... -DFIRST=... -DSECOND=... -DDATA_DIR=... -DOUT_DIR=... -DCLOCK=...
#   -DPYTHON=... -DCHECK=... -P run_audio_out.cmake
file(REMOVE_RECURSE "${DATA_DIR}" "${OUT_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}" "${OUT_DIR}")
foreach(step 1 2)
  if(step EQUAL 1)
    set(script "${FIRST}")
    set(extra "")
  else()
    set(script "${SECOND}")
    set(extra --audio-out "${OUT_DIR}/run.wav")
  endif()
  execute_process(COMMAND "${BINARY}" --headless --script "${script}" --dump "${OUT_DIR}/run${step}.json" --seed 1
      --clock "${CLOCK}" --data-dir "${DATA_DIR}" ${extra}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${script}: exit code ${code}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endforeach()
execute_process(COMMAND "${PYTHON}" "${CHECK}" "${OUT_DIR}/run.wav" "${OUT_DIR}/run2.json"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the WAV does not hold what the run played")
endif()
