# Which sources each operating system builds. A file named posix_* or windows_* serves that
# system alone. The lists name the rest: what the Windows build leaves out (the Linux console's
# shift state, evdev and termios, the SHA-256 of nettle, the legend drawing with cairo and
# Pango) and the stand-ins it builds instead.
set(TALVO_NOT_ON_WINDOWS
  platform/console_shift_state.cpp platform/evdev_keyboard.cpp platform/termios_serial_line.cpp
  platform/nettle_sha256.cpp
  legends/legend_sheet.cpp legends/text_fit.cpp
  app/kbdtool_legend_loader.cpp)
set(TALVO_ONLY_ON_WINDOWS
  app/kbdtool_no_legend_library.cpp)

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
