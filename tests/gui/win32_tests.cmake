# The Win32 GUI tests: the real toravell.exe under Wine and Xvfb, driven by real
# input and read back with win32_gui_probe. Included by ui_win32/CMakeLists.txt
# once the program's target exists.

# Reads other windows for the GUI tests, which aim real input with what it reports.
add_executable(win32_gui_probe ${CMAKE_CURRENT_LIST_DIR}/win32_gui_probe.cpp)
target_compile_definitions(win32_gui_probe PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(win32_gui_probe PRIVATE user32 oleacc ole32 oleaut32 uuid)
set_target_properties(win32_gui_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/gui)

foreach(test install config schedule folder empty dpi long_list tick_many cache_folder unicode_names names_keys
             progress)
  add_test(NAME gui_win32_${test}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_${test}.sh
            $<TARGET_FILE:toravell> ${CMAKE_BINARY_DIR} $<TARGET_FILE:win32_gui_probe>)
  # One at a time: they share the build's GUI Wine prefix, whose server serves one display.
  set_tests_properties(gui_win32_${test} PROPERTIES LABELS gui TIMEOUT 240 RUN_SERIAL TRUE)
endforeach()
# The long list once more on a screen of 144 dots per inch, in the prefix set up for it.
add_test(NAME gui_win32_long_list_144dpi
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_long_list.sh
          $<TARGET_FILE:toravell> ${CMAKE_BINARY_DIR} $<TARGET_FILE:win32_gui_probe>)
set_tests_properties(gui_win32_long_list_144dpi PROPERTIES LABELS gui TIMEOUT 240 RUN_SERIAL TRUE
  ENVIRONMENT "PREFIX_NAME=wineprefix-gui-144dpi;SCREEN_SIZE=1600x1200;LOG_PIXELS=144")

# Measures each text of a window of the program with the control's own font,
# from inside the program: the library is hooked into its thread.
add_library(win32_text_fit_hook SHARED ${CMAKE_CURRENT_LIST_DIR}/win32_text_fit_hook.cpp)
target_compile_definitions(win32_text_fit_hook PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(win32_text_fit_hook PRIVATE user32 gdi32)
# Static, as the programs are: the library loads into a program with nothing beside it.
target_link_options(win32_text_fit_hook PRIVATE -static)
set_target_properties(win32_text_fit_hook PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/gui)
add_executable(win32_text_fit ${CMAKE_CURRENT_LIST_DIR}/win32_text_fit.cpp)
target_compile_definitions(win32_text_fit PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(win32_text_fit PRIVATE user32 shell32)
set_target_properties(win32_text_fit PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/gui)
add_dependencies(win32_text_fit win32_text_fit_hook)

# The windows in German and Russian, at 96 and 144 dots per inch: texts that fit.
add_test(NAME gui_win32_languages
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_languages.sh
          $<TARGET_FILE:toravell> ${CMAKE_BINARY_DIR} $<TARGET_FILE:win32_gui_probe>)
add_test(NAME gui_win32_languages_144dpi
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_languages.sh
          $<TARGET_FILE:toravell> ${CMAKE_BINARY_DIR} $<TARGET_FILE:win32_gui_probe>)
set_tests_properties(gui_win32_languages gui_win32_languages_144dpi PROPERTIES LABELS gui TIMEOUT 240 RUN_SERIAL TRUE)
set_tests_properties(gui_win32_languages_144dpi PROPERTIES
  ENVIRONMENT "PREFIX_NAME=wineprefix-gui-144dpi;SCREEN_SIZE=1600x1200;LOG_PIXELS=144")

# The front end's own tests: its windows in the test's process, driven by messages.
find_package(GTest QUIET)
add_executable(win32_front_end_tests ${CMAKE_CURRENT_LIST_DIR}/win32_front_end_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/toravell.rc)
target_compile_definitions(win32_front_end_tests PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(win32_front_end_tests PRIVATE ui_win32 GTest::gtest_main)
set_target_properties(win32_front_end_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/gui)
add_test(NAME gui_win32_front_end
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_front_end.sh
          $<TARGET_FILE:win32_front_end_tests> ${CMAKE_BINARY_DIR} $<TARGET_FILE:win32_gui_probe>)
set_tests_properties(gui_win32_front_end PROPERTIES LABELS gui TIMEOUT 240 RUN_SERIAL TRUE)
# Names, keys and the growing window once more at 144 dots per inch.
add_test(NAME gui_win32_names_keys_144dpi
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_names_keys.sh
          $<TARGET_FILE:toravell> ${CMAKE_BINARY_DIR} $<TARGET_FILE:win32_gui_probe>)
set_tests_properties(gui_win32_names_keys_144dpi PROPERTIES LABELS gui TIMEOUT 240 RUN_SERIAL TRUE
  ENVIRONMENT "PREFIX_NAME=wineprefix-gui-144dpi;SCREEN_SIZE=1600x1200;LOG_PIXELS=144")
# Many maps and the folder field once more at 144 dots per inch.
add_test(NAME gui_win32_tick_many_144dpi
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_tick_many.sh
          $<TARGET_FILE:toravell> ${CMAKE_BINARY_DIR} $<TARGET_FILE:win32_gui_probe>)
set_tests_properties(gui_win32_tick_many_144dpi PROPERTIES LABELS gui TIMEOUT 240 RUN_SERIAL TRUE
  ENVIRONMENT "PREFIX_NAME=wineprefix-gui-144dpi;SCREEN_SIZE=1600x1200;LOG_PIXELS=144")
# The progress and Cancel once more at 144 dots per inch.
add_test(NAME gui_win32_progress_144dpi
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_progress.sh
          $<TARGET_FILE:toravell> ${CMAKE_BINARY_DIR} $<TARGET_FILE:win32_gui_probe>)
set_tests_properties(gui_win32_progress_144dpi PROPERTIES LABELS gui TIMEOUT 240 RUN_SERIAL TRUE
  ENVIRONMENT "PREFIX_NAME=wineprefix-gui-144dpi;SCREEN_SIZE=1600x1200;LOG_PIXELS=144")
