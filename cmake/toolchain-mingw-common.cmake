# What the two mingw-w64 toolchain files share, once they have set CMAKE_SYSTEM_PROCESSOR and
# NAVMARK_MINGW_TRIPLET: Debian's compilers of the posix thread flavour, since the C++ library's
# mutexes need it in this compiler version, their SDK as the only root of libraries and headers,
# and every runtime library (libgcc, libstdc++, winpthread) linked statically, so that a built
# program or library depends on system libraries only.
set(CMAKE_SYSTEM_NAME Windows)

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
