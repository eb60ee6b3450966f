# Cross build for 64-bit Windows with Debian's x86_64 mingw-w64 compiler
# (g++-mingw-w64-x86-64-posix), for the 64-bit tab processes of a browser and for machines whose
# Wine runs 64-bit Windows programs only.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(NAVMARK_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
