# Plays one scenario script twice on the same seed and clock and checks the two dumps are the
# same byte for byte. The runs differ in all a run should not depend on: the data folder and
# working directory (paths of other lengths), and so where things land in memory.
# Called as: cmake -DBINARY=... -DSCRIPT=... -DWORK_DIR=... -DCLOCK=... -DPYTHON=... -DDIFF=... -P run_twice.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(dumps "")
foreach(run IN ITEMS first second/with/a/longer/path)
  set(dir "${WORK_DIR}/${run}")
  file(MAKE_DIRECTORY "${dir}/data")
  execute_process(COMMAND "${BINARY}" --headless --script "${SCRIPT}" --dump "${dir}/dump.json" --seed 1
      --clock "${CLOCK}" --data-dir "${dir}/data"
    WORKING_DIRECTORY "${dir}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "${run}: exit code ${code}\nstderr:\n${err}")
  endif()
  list(APPEND dumps "${dir}/dump.json")
endforeach()
list(GET dumps 0 first)
list(GET dumps 1 second)
file(READ "${first}" a)
file(READ "${second}" b)
if(NOT a STREQUAL b)
  execute_process(COMMAND "${PYTHON}" "${DIFF}" "${first}" "${second}" OUTPUT_VARIABLE diff ERROR_VARIABLE diff)
  message(FATAL_ERROR "two runs of ${SCRIPT} gave different dumps\n${diff}")
endif()
