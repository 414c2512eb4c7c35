# The tests of the Windows build, run under Wine (cmake/windows_build.cmake): each layer's unit
# tests but those that take POSIX services (signals and the recovery file they write, file modes,
# pseudo-terminals, termios and exclusive serial devices, the ANSI terminal, evdev, locales) or
# cairo and Pango; the Windows
# platform's own tests; and, from the Linux side, the comparison of what the two builds print
# and write.
set(posix_only_tests
  platform/command_interpreter_test.cpp platform/console_shift_state_test.cpp
  platform/evdev_keyboard_test.cpp platform/file_system_test.cpp platform/key_words_test.cpp
  platform/locale_code_set_test.cpp platform/posix_line_input_test.cpp
  platform/posix_terminal_test.cpp platform/recovery_file_test.cpp
  platform/process_signals_test.cpp platform/serial_devices_test.cpp
  platform/terminal_clipboard_test.cpp
  platform/terminal_pc_keyboard_test.cpp platform/termios_line_test.cpp
  tui/ansi_terminal_hang_up_test.cpp tui/ansi_terminal_test.cpp tui/file_dialog_test.cpp
  tui/help_test.cpp
  tui/screen_encoder_test.cpp tui/small_screen_notice_test.cpp
  core/setup_load_save_test.cpp
  device/link_backends_test.cpp
  legends/legend_sheet_test.cpp legends/text_fit_test.cpp)

# The test platform and temporary folders.
add_library(talvo_test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_dir.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_platform.cpp)
target_include_directories(talvo_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(talvo_test_support PUBLIC talvo_core GTest::gtest)

# The source tree as the programs under Wine reach it: through the drive Z:, which is /.
set(wine_source_dir "Z:${CMAKE_SOURCE_DIR}")

# One test program per layer folder; each is one test (gtest's own list is not asked for, which
# would start Wine at build time).
function(talvo_windows_tests name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  set(kept "")
  foreach(file ${sources})
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${file})
    if(NOT relative IN_LIST posix_only_tests)
      list(APPEND kept ${file})
    endif()
  endforeach()
  add_executable(${name} ${kept})
  target_link_libraries(${name} PRIVATE talvo_test_support ${ARGN} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TALVO_SOURCE_DIR="${wine_source_dir}")
  add_test(NAME windows_${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(windows_${name} PROPERTIES TIMEOUT 120)
endfunction()

talvo_windows_tests(platform_tests platform talvo_platform)
target_include_directories(platform_tests SYSTEM PRIVATE ${TALVO_LINUX_KEY_CODES})
talvo_windows_tests(tui_tests tui talvo_tui)
talvo_windows_tests(core_tests core talvo_core)
talvo_windows_tests(keys_tests keys talvo_keys)
talvo_windows_tests(link_tests link talvo_link)
talvo_windows_tests(device_tests device talvo_device talvo_link)
talvo_windows_tests(rollout_tests rollout talvo_rollout talvo_device)
talvo_windows_tests(editor_tests editor talvo_editor)
talvo_windows_tests(layout_tests layout talvo_layout)
talvo_windows_tests(ui_tests ui talvo_ui talvo_device)
talvo_windows_tests(app_tests app kbdtool_text)
talvo_windows_tests(legends_tests legends talvo_legends)

# From the Linux side: the two builds print and write the same (outputs), talvo.exe over Wine's
# COM1 on kbdsim's pseudo-terminal sends the Linux run's frames (serial), kbdtool.exe ports and
# program there report, record and send what the Linux ones do (rollout), the zip holds what it
# should and the programs need no DLL beyond Windows' own (package).
find_program(PYTHON3_EXE python3 REQUIRED)
set(TALVO_LINUX_BUILD "" CACHE PATH "The Linux build that the Windows build is compared with")
set(compare ${CMAKE_CURRENT_SOURCE_DIR}/windows/compare_builds.py)
if(TALVO_LINUX_BUILD)
  foreach(suite outputs serial rollout)
    add_test(NAME windows_compare_${suite}
      COMMAND ${PYTHON3_EXE} ${compare} ${suite} ${TALVO_LINUX_BUILD} ${CMAKE_BINARY_DIR}
        ${CMAKE_SOURCE_DIR})
    set_tests_properties(windows_compare_${suite} PROPERTIES TIMEOUT 900)
  endforeach()
endif()
add_test(NAME windows_package
  COMMAND ${PYTHON3_EXE} ${compare} package - ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})

# talvo.exe interactive on Wine's console in a tmux pane: the layout window, Keyboard
# Configure, Alt-X (skipped where tmux or Wine is missing).
add_test(NAME windows_console
  COMMAND ${PYTHON3_EXE} ${CMAKE_CURRENT_SOURCE_DIR}/windows/console_e2e.py ${CMAKE_BINARY_DIR}
    ${CMAKE_SOURCE_DIR})
set_tests_properties(windows_console PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
