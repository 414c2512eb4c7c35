# The Windows build (cmake/mingw-w64-x86_64.cmake): the header-only libraries from the include
# folder of their Debian packages, GoogleTest built for the target from Debian's source package,
# and Wine to run what is built (the tests, and the end-to-end comparison with the Linux build).

# Release programs carry no symbols.
add_link_options($<$<CONFIG:Release>:-s>)

# Windows 10 and later (the high-resolution waitable timer); the wide-character system calls.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
  WIN32_LEAN_AND_MEAN)

# Only the libraries' own folders are made visible, never the rest of the build machine's
# system headers.
set(TALVO_HOST_INCLUDE /usr/include CACHE PATH
  "Where the Debian packages of CLI11, nlohmann-json and valijson keep their headers")
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
function(talvo_host_headers target folder)
  set(dir ${host_headers}/${target})
  file(REMOVE_RECURSE ${dir})
  get_filename_component(parent ${dir}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${TALVO_HOST_INCLUDE}/${folder})
    message(FATAL_ERROR "${TALVO_HOST_INCLUDE}/${folder} is missing (scripts/install-deps)")
  endif()
  file(CREATE_LINK ${TALVO_HOST_INCLUDE}/${folder} ${dir}/${folder} SYMBOLIC)
  set(TALVO_HOST_HEADERS_${target} ${dir} PARENT_SCOPE)
endfunction()

talvo_host_headers(json nlohmann)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
  ${TALVO_HOST_HEADERS_json})
talvo_host_headers(cli11 CLI)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${TALVO_HOST_HEADERS_cli11})
talvo_host_headers(valijson valijson)
add_library(valijson INTERFACE IMPORTED)
target_include_directories(valijson SYSTEM INTERFACE ${TALVO_HOST_HEADERS_valijson})
# The Linux key codes that the one key-word table is written in: a list of numbers, the build
# machine's kernel header.
talvo_host_headers(key_codes linux/input-event-codes.h)
set(TALVO_LINUX_KEY_CODES ${TALVO_HOST_HEADERS_key_codes})

# The Windows programs of this build run under Wine, in a Wine prefix of the build's own that is
# made on first use (no display needed).
find_program(WINE_EXE wine REQUIRED)
find_program(WINESERVER_EXE wineserver REQUIRED)
set(TALVO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

if(TALVO_TESTS)
  set(TALVO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
  if(NOT EXISTS ${TALVO_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "${TALVO_GTEST_SOURCE} is missing (scripts/install-deps)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # It names its targets GTest::gtest, GTest::gtest_main and GTest::gmock itself.
  add_subdirectory(${TALVO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
