# Cross build for 64-bit Windows with Debian's x86_64 mingw-w64 compiler
# (g++-mingw-w64-x86-64-posix), for the 64-bit tab processes of a browser and for machines whose
# Wine runs 64-bit Windows programs only. As the i686 build: the posix thread flavour, and every
# runtime library linked statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NAVMARK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NAVMARK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NAVMARK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NAVMARK_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${NAVMARK_MINGW_TRIPLET}-objdump CACHE FILEPATH "objdump for Windows images")

set(CMAKE_FIND_ROOT_PATH /usr/${NAVMARK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
