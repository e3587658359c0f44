# The Windows build's tests run under wine, as CMAKE_CROSSCOMPILING_EMULATOR: a wrapper
# that gives every wine process of the suite this build's prefix, and the display of the
# CTest fixture wine_session (tests/win32/wine_session.sh, registered in tests/).
set(BROWNHORN_WINE_DIR ${PROJECT_BINARY_DIR}/wine)
set(BROWNHORN_WINE_SESSION ${PROJECT_SOURCE_DIR}/tests/win32/wine_session.sh)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(BROWNHORN_WINE_PROGRAM wine REQUIRED)
  file(CONFIGURE OUTPUT ${BROWNHORN_WINE_DIR}/wine @ONLY CONTENT
       "#!/bin/sh\nexec \"@BROWNHORN_WINE_SESSION@\" \"@BROWNHORN_WINE_DIR@\" run \"$@\"\n")
  file(CHMOD ${BROWNHORN_WINE_DIR}/wine PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BROWNHORN_WINE_DIR}/wine)
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# A test that runs wine in the build's prefix.
function(bh_wine_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_session TIMEOUT 300)
endfunction()

# A gtest program run whole under wine and judged by its report, since wine can exit 0
# for a program that never started. PAGE_SERVER: beside the engine tests' page server.
# Usage: bh_wine_gtest(NAME TARGET [PAGE_SERVER] [ARGS argument...])
function(bh_wine_gtest name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "PAGE_SERVER" "" "ARGS")
  set(run ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}> ${arg_ARGS})
  if(arg_PAGE_SERVER)
    set(run ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/win32/with_page_server.py
            ${PROJECT_SOURCE_DIR}/tests/engine/page_server.py ${run})
  endif()
  bh_wine_test(${name} ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/win32/with_report.py
               ${CMAKE_CURRENT_BINARY_DIR}/${name}.xml ${run})
endfunction()
