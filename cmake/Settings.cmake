# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop, Windows and web top levels set alike: C++20 without compiler extensions,
# compile_commands.json for the tools, a build type when none is asked for (RGB_BUILD_TYPE, set
# before the include), and the warnings, errors with RGB_WERROR.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE ${RGB_BUILD_TYPE})
endif()

option(RGB_WERROR "Treat compiler warnings as errors" OFF)
# C and C++ only: the Windows build's resource compiler takes no such flags.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wall> $<$<COMPILE_LANGUAGE:C,CXX>:-Wextra>
                    $<$<COMPILE_LANGUAGE:C,CXX>:-Wpedantic> $<$<COMPILE_LANGUAGE:C,CXX>:-Wshadow>
                    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(RGB_WERROR)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Werror>)
endif()
