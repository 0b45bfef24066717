# dartomel_sources(<var> <dir>...): every .cpp/.h under the given folders.
# New files are picked up without editing a CMakeLists.
function(dartomel_sources var)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# dartomel_test(<name> HEADLESS|GUI <dir> LIBS ...): one GoogleTest executable
# per test folder. GUI tests run on the offscreen platform, set here so that
# ctest by hand and CI behave alike.
function(dartomel_test name kind dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    DARTOMEL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    DARTOMEL_SHARE_DIR="${DARTOMEL_SHARE_DIR}"
    DARTOMEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    DARTOMEL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  set(entorno)
  if(kind STREQUAL "GUI")
    list(APPEND entorno QT_QPA_PLATFORM=offscreen)
  endif()
  if(DARTOMEL_SANITIZE)
    list(APPEND entorno ${DARTOMEL_ENTORNO_SANITIZADO})
  endif()
  set(props TIMEOUT 600)
  if(entorno)
    # One property value holding a list: its separators escaped, so that
    # gtest_discover_tests passes it whole.
    string(REPLACE ";" "\\;" entorno "${entorno}")
    list(APPEND props ENVIRONMENT "${entorno}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# The sanitizers' settings for every test: stop at the first fault, with its
# stack, the leak checker on; the suppressions name only libraries outside
# this tree.
set(DARTOMEL_ENTORNO_SANITIZADO
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
