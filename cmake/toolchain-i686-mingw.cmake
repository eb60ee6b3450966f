# Cross build for 32-bit Windows with Debian's i686 mingw-w64 compiler (g++-mingw-w64-i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NAVMARK_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
