# On Linux: the Windows host module (host/win32) and its tests (tests/host_win32) cross-compiled with MinGW-w64 in
# an external project of their own (folder win32 of this build), and run under Wine by scripts/wine-test: one CTest
# entry per program and DPI, never one per test case (each Wine start costs seconds).
option(VANTREL_BUILD_WIN32_TESTS "Cross-compile the Windows host module and test it under Wine" ON)
if(NOT VANTREL_BUILD_WIN32_TESTS)
  return()
endif()

set(VANTREL_GOOGLETEST_SOURCE /usr/src/googletest)
find_program(VANTREL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(VANTREL_WINE64_PROGRAM wine64 PATHS /usr/lib/wine)
if(NOT VANTREL_MINGW_CXX OR NOT VANTREL_WINE64_PROGRAM OR NOT EXISTS ${VANTREL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "The Windows host tests need MinGW-w64, Wine and googletest's sources: run scripts/install-deps "
    "(or configure with -DVANTREL_BUILD_WIN32_TESTS=OFF)")
endif()

include(ExternalProject)
set(VANTREL_WIN32_DIR ${CMAKE_BINARY_DIR}/win32)
set(VANTREL_WIN32_TEST_PROGRAM ${VANTREL_WIN32_DIR}/host_win32_tests.exe)
set(win32_launchers "")
if(CCACHE_PROGRAM)
  set(win32_launchers -DCMAKE_C_COMPILER_LAUNCHER=${CCACHE_PROGRAM} -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
endif()
ExternalProject_Add(host_win32_cross
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/host_win32
  BINARY_DIR ${VANTREL_WIN32_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/win32-project
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=Debug
    -DVANTREL_VERSION=${PROJECT_VERSION}
    -DVANTREL_GOOGLETEST_SOURCE=${VANTREL_GOOGLETEST_SOURCE}
    ${win32_launchers}
  # Two jobs: the outer build runs beside it.
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${VANTREL_WIN32_DIR} --parallel 2
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${VANTREL_WIN32_TEST_PROGRAM})

foreach(entry "host_win32;96" "host_win32_dpi144;144")
  list(GET entry 0 test_name)
  list(GET entry 1 dpi)
  add_test(NAME ${test_name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-test ${VANTREL_WIN32_DIR}/wineprefix ${dpi} ${VANTREL_WIN32_TEST_PROGRAM}
            a "b c")
  set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK wine LABELS wine TIMEOUT 180)
endforeach()
