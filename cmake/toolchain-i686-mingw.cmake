# Cross build for 32-bit Windows with Debian's i686 mingw-w64 compiler (g++-mingw-w64-i686).
# The posix thread flavour, since the C++ library's mutexes need it in this compiler version;
# every runtime library (libgcc, libstdc++, winpthread) is linked statically, so a built
# program or library depends on system libraries only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(NAVMARK_MINGW_TRIPLET i686-w64-mingw32)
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
