# The browser test of the web build (scripts/web builds it into build/web): registered only
# where that build exists, since it needs Emscripten, Chromium and Node besides the desktop's tools.
if(EXISTS ${CMAKE_SOURCE_DIR}/build/web/index.html)
  add_test(NAME web.browser COMMAND ${CMAKE_SOURCE_DIR}/scripts/web test)
  set_tests_properties(web.browser PROPERTIES LABELS web TIMEOUT 400 RUN_SERIAL TRUE)
endif()
