# Installs a program into the binary folder without a RUNPATH: installed, the programs find the
# project's libraries where the system's loader looks. The build tree's copy keeps the RUNPATH to
# the build tree's libraries that CMake links it with. The program is installed as a file rather
# than as a target: for an installed target CMake links the build tree's copy with a RUNPATH
# meant for editing at install, which ends in an empty entry, and the loader reads an empty entry
# as the current folder of whoever runs the program.
function(navmark_install_program target)
    install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
        set(installedDir "\$ENV{DESTDIR}${CMAKE_INSTALL_BINDIR}")
    else()
        set(installedDir "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
    endif()
    install(CODE "file(RPATH_REMOVE FILE \"${installedDir}/$<TARGET_FILE_NAME:${target}>\")")
endfunction()
