# Which sources each operating system builds. A file named posix_* or windows_* serves that
# system alone. The lists name the rest: what the Windows build leaves out (POSIX services not
# yet named for it, the terminal screen of the interactive program, the legend drawing with
# cairo and Pango, the pseudo-terminal of kbdsim) and the stand-ins it builds instead.
set(TALVO_NOT_ON_WINDOWS
  platform/console_shift_state.cpp platform/evdev_keyboard.cpp platform/process_signals.cpp
  platform/pseudo_terminal.cpp platform/terminal_owner.cpp platform/terminal_pc_keyboard.cpp
  platform/termios_serial_line.cpp platform/tmux_option.cpp
  platform/terminal_size.cpp platform/stop_flag.cpp platform/device_inspection.cpp
  platform/serial_devices.cpp platform/append_file.cpp
  rollout/rollout.cpp
  tui/ansi_terminal.cpp
  device/serial_server.cpp
  legends/legend_sheet.cpp legends/text_fit.cpp
  ui/terminal_program.cpp ui/terminal_check.cpp
  app/kbdtool_legend_loader.cpp app/kbdtool_program.cpp app/kbdtool_ports.cpp
  app/kbdtool_port_names.cpp)
set(TALVO_ONLY_ON_WINDOWS
  ui/no_terminal_program.cpp
  app/kbdtool_no_legend_library.cpp app/kbdtool_no_rollout.cpp)

# Leaves out of the list of source files `var` (full paths under src/) those the system being
# built for does not build.
function(talvo_system_sources var)
  set(kept "")
  foreach(file ${${var}})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/src ${file})
    get_filename_component(name ${file} NAME)
    if(WIN32)
      if(name MATCHES "^posix_" OR relative IN_LIST TALVO_NOT_ON_WINDOWS)
        continue()
      endif()
    elseif(name MATCHES "^windows_" OR relative IN_LIST TALVO_ONLY_ON_WINDOWS)
      continue()
    endif()
    list(APPEND kept ${file})
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()
