# SPDX-License-Identifier: GPL-3.0-or-later
# What the two Windows cross toolchains share (toolchain-mingw64.cmake for x86-64,
# toolchain-mingw32.cmake for x86; each sets RGB_MINGW_TRIPLE and includes this): Debian's
# mingw-w64 in the POSIX-threads flavour, whose libstdc++ has std::thread and std::mutex.
# Programs link statically, so the .exe needs no DLL beside the system's. Libraries built for the
# target (e.g. by scripts/cross-libjpeg.sh) are found through CMAKE_PREFIX_PATH or
# RGB_CROSS_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${RGB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RGB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RGB_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${RGB_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${RGB_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${RGB_MINGW_TRIPLE})
if(DEFINED RGB_CROSS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${RGB_CROSS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
