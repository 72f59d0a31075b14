# SPDX-License-Identifier: MIT
# Debian's mingw-w64 cross compilers for 64-bit Windows. The posix flavour, since the win32
# one has no std::thread or std::mutex in its C++ library; programs built here run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests and build steps that run a program built here run it under Wine.
find_program(VELKRIN_WINE wine)
if(VELKRIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VELKRIN_WINE})
endif()
