# Installs the build into a fresh prefix and checks what lands where.
# cmake -DBUILD=<build dir> -DPREFIX=<empty folder> -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
  lib/pixora/pixora
  lib/pixora/data/endpoints.ini
  bin/pixora
  share/applications/pixora.desktop
  share/icons/hicolor/64x64/apps/pixora.png)
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endforeach()

# The command on the PATH is the program in its own folder, where it finds its data.
file(READ_SYMLINK ${PREFIX}/bin/pixora target)
if(NOT target STREQUAL "../lib/pixora/pixora")
  message(FATAL_ERROR "bin/pixora points at '${target}'")
endif()
execute_process(COMMAND test -x ${PREFIX}/lib/pixora/pixora RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "the program is not executable")
endif()

find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/pixora.desktop
  RESULT_VARIABLE invalid OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
if(invalid)
  message(FATAL_ERROR "desktop entry rejected: ${complaints}")
endif()
message(STATUS "install layout is complete")
