# The windowed game under Xvfb with Mesa's software renderer: draw 120 frames of the test
# scene, write the last one, and check it is a drawn frame.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND TARGET test_render)
  set(_smoke_dir ${CMAKE_BINARY_DIR}/render-smoke)
  add_test(NAME render.xvfb_screenshot
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy COINSTACK_QUIET=1 COINSTACK_TEST_SCENE=1 LIBGL_ALWAYS_SOFTWARE=1
      ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
      $<TARGET_FILE:coinstack> --screenshot ${_smoke_dir}/xvfb.png --frames 120 --data-dir ${_smoke_dir}/data)
  set_tests_properties(render.xvfb_screenshot PROPERTIES FIXTURES_SETUP render_xvfb_png TIMEOUT 120
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  add_test(NAME render.xvfb_screenshot_is_drawn
    COMMAND $<TARGET_FILE:test_render> --gtest_filter=WindowSmoke.GivenScreenshotIsADrawnFrame)
  set_tests_properties(render.xvfb_screenshot_is_drawn PROPERTIES FIXTURES_REQUIRED render_xvfb_png
    ENVIRONMENT "COINSTACK_SMOKE_PNG=${_smoke_dir}/xvfb.png" SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
endif()
