cmake_minimum_required(VERSION 3.25)
# Builds the Debian package afresh into PACKAGE_DIR, for the package tests.
# Run as: cmake -DPACKAGE_DIR=<folder> -DCPACK_CONFIG=<build>/CPackConfig.cmake -P build_package.cmake
file(REMOVE_RECURSE ${PACKAGE_DIR})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${CPACK_CONFIG} -B ${PACKAGE_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
