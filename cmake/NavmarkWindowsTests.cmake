# Helpers for the test programs of the Windows build, which run under Wine: GoogleTest built
# from Debian's sources with the cross compiler, a main for them, and the Wine runner. Included
# by each folder of Windows tests; what it sets up is made once, and its settings are cached so
# that every folder sees them.
include_guard(GLOBAL)

# GoogleTest for the cross build, from the sources Debian's libgtest-dev ships.
find_path(NAVMARK_GOOGLETEST_SOURCE_DIR googletest/CMakeLists.txt
    PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${NAVMARK_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_library(navmark_wine_test_main STATIC
    ${PROJECT_SOURCE_DIR}/tests/hostgate/wine/wine_test_main.cpp)
target_link_libraries(navmark_wine_test_main PUBLIC gtest gmock)
navmark_set_warnings(navmark_wine_test_main)

# The runner: Wine in a prefix of this build's own, created by the first program that runs.
# 32-bit programs run in a 32-bit prefix through Wine's dispatcher; 64-bit ones in a 64-bit
# prefix through the 64-bit loader itself, which a machine that cannot execute 32-bit programs
# still starts.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(NAVMARK_WINDOWS_KIND "64-bit Windows programs")
    set(NAVMARK_WINE_ARCH win64)
    set(NAVMARK_WINE_PACKAGES "Debian package wine64")
    find_program(NAVMARK_WINE_LOADER NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine)
else()
    set(NAVMARK_WINDOWS_KIND "32-bit Windows programs")
    set(NAVMARK_WINE_ARCH win32)
    set(NAVMARK_WINE_PACKAGES "Debian packages wine, wine32:i386")
    find_program(NAVMARK_WINE_LOADER NAMES wine)
endif()
if(NOT NAVMARK_WINE_LOADER)
    set(NAVMARK_WINE_LOADER "")
endif()
set(NAVMARK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(NAVMARK_WINE_SKIP_CODE 77 CACHE INTERNAL "")

# Whether this machine runs the build's Windows programs, found by running one: a program that
# prints a line, built with the build's compiler and run by the runner (which creates the
# prefix). A machine may have Wine installed and still not run them, as one that cannot execute
# 32-bit programs at all. Asked at every configure: once the prefix exists, it takes a second.
set(probeDir ${CMAKE_BINARY_DIR}/wine-probe)
file(WRITE ${probeDir}/probe.c
    "#include <stdio.h>\nint main(void) { puts(\"windows program ran\"); return 0; }\n")
execute_process(COMMAND ${CMAKE_C_COMPILER} -o probe.exe probe.c
    WORKING_DIRECTORY ${probeDir} RESULT_VARIABLE probeBuilt ERROR_VARIABLE probeOutput)
if(NOT probeBuilt EQUAL 0)
    message(FATAL_ERROR "the Windows compiler cannot build a program:\n${probeOutput}")
endif()
set(NAVMARK_WINE_UNAVAILABLE "")
if(NAVMARK_WINE_LOADER STREQUAL "")
    set(NAVMARK_WINE_UNAVAILABLE "Wine for ${NAVMARK_WINDOWS_KIND} (${NAVMARK_WINE_PACKAGES}) is not installed")
else()
    # A second try, so that one crash of Wine's does not skip every test.
    foreach(attempt 1 2)
        execute_process(COMMAND ${CMAKE_BINARY_DIR}/wine-run.sh ${probeDir}/probe.exe
            RESULT_VARIABLE probeRan OUTPUT_VARIABLE probeOutput ERROR_VARIABLE probeError
            TIMEOUT 300)
        if(probeRan EQUAL 0 AND probeOutput MATCHES "windows program ran")
            break()
        endif()
    endforeach()
    if(NOT (probeRan EQUAL 0 AND probeOutput MATCHES "windows program ran"))
        string(STRIP "${probeError}" probeError)
        string(REGEX REPLACE "\n.*" "" probeError "${probeError}")
        if(probeError STREQUAL "" AND probeRan EQUAL 0)
            set(probeError "the program printed nothing")
        elseif(probeError STREQUAL "")
            set(probeError "exit status ${probeRan}")
        endif()
        set(NAVMARK_WINE_UNAVAILABLE
            "this machine does not run ${NAVMARK_WINDOWS_KIND} under Wine (${probeError})")
    endif()
endif()
string(REPLACE "'" "" NAVMARK_WINE_UNAVAILABLE "${NAVMARK_WINE_UNAVAILABLE}")
if(NAVMARK_WINE_UNAVAILABLE STREQUAL "")
    set(NAVMARK_WINE_AVAILABLE ON CACHE INTERNAL "")
    set(NAVMARK_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run.sh CACHE INTERNAL "")
    message(STATUS "${NAVMARK_WINDOWS_KIND} run here under Wine: the Windows tests run them")
else()
    set(NAVMARK_WINE_AVAILABLE OFF CACHE INTERNAL "")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-skip.sh.in ${CMAKE_BINARY_DIR}/wine-skip.sh
        @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    set(NAVMARK_WINE_RUN ${CMAKE_BINARY_DIR}/wine-skip.sh CACHE INTERNAL "")
    message(STATUS "${NAVMARK_WINE_UNAVAILABLE}: the tests that run them are skipped, the "
                   "images are checked without running them")
endif()

# Registers the GoogleTest cases of a Windows test program, run under Wine, with a label; they
# are listed when the tests run. Where Windows programs do not run, the program is one test
# that reports itself skipped.
function(navmark_add_wine_gtest target label)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${NAVMARK_WINE_RUN})
    # The project's DLL beside the program, where the system's loader looks first.
    if(TARGET NavmarkManagedCpp AND NOT target STREQUAL "NavmarkManagedCpp")
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:NavmarkManagedCpp>
                $<TARGET_FILE_DIR:${target}>)
    endif()
    if(NAVMARK_WINE_AVAILABLE)
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            NO_PRETTY_VALUES
            DISCOVERY_TIMEOUT 120
            PROPERTIES LABELS ${label} TIMEOUT 120 SKIP_RETURN_CODE ${NAVMARK_WINE_SKIP_CODE})
    else()
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES
            LABELS ${label} SKIP_RETURN_CODE ${NAVMARK_WINE_SKIP_CODE})
    endif()
endfunction()

# Checks a built Windows image with objdump, without running it. IMPORTS: the DLLs it must
# import, no other; IMPORTS_FROM: the DLLs it may import. MODULE_NAME and EXPORTS (NAME@ORDINAL,
# no other export): its export directory. WINDOWS_VERSION: the header's version, which its
# imports need.
function(navmark_add_pe_image_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "IMAGE;MODULE_NAME;LABEL;WINDOWS_VERSION"
        "IMPORTS;IMPORTS_FROM;EXPORTS")
    string(REPLACE ";" "," imports "${ARG_IMPORTS}")
    string(REPLACE ";" "," importsFrom "${ARG_IMPORTS_FROM}")
    string(REPLACE ";" "," exports "${ARG_EXPORTS}")
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND}
        -DOBJDUMP=${CMAKE_OBJDUMP} -DIMAGE=${ARG_IMAGE} -DMODULE_NAME=${ARG_MODULE_NAME}
        -DIMPORTS=${imports} -DIMPORTS_FROM=${importsFrom} -DEXPORTS=${exports}
        -DWINDOWS_VERSION=${ARG_WINDOWS_VERSION}
        -P ${PROJECT_SOURCE_DIR}/cmake/check_pe_image.cmake)
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
endfunction()
