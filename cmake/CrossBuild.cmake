# SPDX-License-Identifier: GPL-3.0-or-later
# What the two cross builds (win32/ and web/) share: the plain-C++ layers from their own folders'
# CMake files, GoogleTest from Debian's sources, and the desktop build's test helper for the
# suites they take from tests/.

# The component layer with the JPEG decoder, the logic, the renderer, the host core and the
# tests' fixtures, each its own target as in the desktop build; rgbcore is the component layer and
# the logic together, as the desktop build names them for the suites.
macro(rgb_add_plain_layers root)
  foreach(_dir components logic render host testsupport)
    if(EXISTS ${root}/${_dir}/CMakeLists.txt)
      add_subdirectory(${root}/${_dir} ${CMAKE_BINARY_DIR}/${_dir})
    endif()
  endforeach()
  add_library(rgbcore INTERFACE)
  target_link_libraries(rgbcore INTERFACE rgbcomponents rgblogic)
endmacro()

# GoogleTest built from /usr/src/googletest with this build's compiler (Debian ships no library
# of it for the cross targets).
macro(rgb_add_googletest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
endmacro()

# The desktop build's test helper, for the folders shared with it: a suite that needs Qt is not
# part of a cross build. RGB_TEST_LINK_OPTIONS and RGB_TEST_DISCOVERY say how this build links
# its suites and lists their cases.
function(rgb_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  if(T_QT)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE rgbcore rgbtestsupport GTest::gtest GTest::gtest_main ${T_LIBS})
  if(RGB_TEST_LINK_OPTIONS)
    target_link_options(${name} PRIVATE ${RGB_TEST_LINK_OPTIONS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES ${RGB_TEST_DISCOVERY})
endfunction()
