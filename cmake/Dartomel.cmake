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
  set(props TIMEOUT 600)
  if(kind STREQUAL "GUI")
    list(APPEND props ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
