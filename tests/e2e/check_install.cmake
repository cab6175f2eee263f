# Installs the build into a scratch prefix and checks that a desktop finds the
# viewer there: the executable, its launcher and the icon the launcher names.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${result}")
endif()

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

expect_file(bin/Orlivex)
execute_process(COMMAND test -x "${PREFIX}/bin/Orlivex" RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "bin/Orlivex is not executable")
endif()

set(launcher "${PREFIX}/share/applications/orlivex.desktop")
expect_file(share/applications/orlivex.desktop)
file(STRINGS "${launcher}" exec_line REGEX "^Exec=")
file(STRINGS "${launcher}" icon_line REGEX "^Icon=")
if(NOT exec_line STREQUAL "Exec=Orlivex")
  message(FATAL_ERROR "the launcher starts '${exec_line}', not the installed Orlivex")
endif()
string(REPLACE "Icon=" "" icon_name "${icon_line}")
file(GLOB icons "${PREFIX}/share/icons/hicolor/32x32/apps/${icon_name}.*")
if(NOT icons)
  message(FATAL_ERROR "no icon '${icon_name}' in share/icons/hicolor/32x32/apps")
endif()
message(STATUS "installed: bin/Orlivex, ${launcher}, ${icons}")
