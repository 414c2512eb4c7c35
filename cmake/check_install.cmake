cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and checks that everything a user needs is there.
# Run as: cmake -DBUILD_DIR=<build> -DSTAGE=<scratch folder> -P check_install.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(missing "")
foreach(f bin/talvo bin/kbdtool bin/kbdsim lib/talvo/plugins/talvo-legends.so share/talvo/TALVH.HLP
          share/talvo/setup.schema.json
          share/man/man1/talvo.1.gz share/man/man1/kbdtool.1.gz share/man/man1/kbdsim.1.gz
          share/bash-completion/completions/kbdtool share/bash-completion/completions/talvo
          share/doc/talvo/copyright share/doc/talvo/examples/SAMPLE.KBD)
  if(NOT EXISTS ${STAGE}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
file(REMOVE_RECURSE ${STAGE})
if(missing)
  message(FATAL_ERROR "Not installed: ${missing}")
endif()
