# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 32-bit Windows (x86) with Debian's mingw-w64 (cmake/mingw-w64.cmake).
# Floating point in SSE2 registers, as on x86-64: the x87 unit's wider intermediate results would
# round the JPEG decoder's and the renderer's arithmetic differently, and the pictures must equal
# the other editions' pixel for pixel. Windows calls back into the program (window procedures,
# threads) with a stack aligned to 4 bytes only, so functions that keep SSE values on the stack
# realign it themselves.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(RGB_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
