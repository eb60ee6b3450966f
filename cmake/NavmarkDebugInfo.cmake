# Debug information compressed (zlib) in every object, archive and program the build writes,
# where the compiler and the linker take it: a build tree takes a fraction of the disk, and
# debuggers and sanitizers read the sections as before.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

check_cxx_compiler_flag(-gz=zlib NAVMARK_COMPILER_COMPRESSES_DEBUG_INFO)
check_linker_flag(CXX -gz=zlib NAVMARK_LINKER_COMPRESSES_DEBUG_INFO)
if(NAVMARK_COMPILER_COMPRESSES_DEBUG_INFO AND NAVMARK_LINKER_COMPRESSES_DEBUG_INFO)
    add_compile_options(-gz=zlib)
    add_link_options(-gz=zlib)
endif()
