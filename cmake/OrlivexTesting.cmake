# orlivex_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [LABELS <labels...>])
# Builds one Qt Test executable and registers it with CTest. Widgets run on
# Qt's offscreen platform so the suite needs no display. A QSKIP ends a Qt Test
# with exit code 0; its "SKIP   :" line marks the test as skipped rather than
# passed, so that `ctest` lists it among the tests that did not run.
function(orlivex_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    ORLIVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORLIVEX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    SKIP_REGULAR_EXPRESSION "SKIP   : "
    LABELS "${ARG_LABELS}")
endfunction()
