# The include order of src/ against src/layers.txt, and the checker itself on planted includes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers.include_order
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers --root ${CMAKE_SOURCE_DIR})
add_test(NAME layers.checker_reports_planted_includes
  COMMAND ${Python3_EXECUTABLE} -m unittest check_layers_test
  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
set_tests_properties(layers.include_order layers.checker_reports_planted_includes PROPERTIES LABELS layers TIMEOUT 60
  ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
