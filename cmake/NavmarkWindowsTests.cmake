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

# The runner: Wine in a prefix of this build's own, created by the first test that runs.
set(NAVMARK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(NAVMARK_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run.sh CACHE INTERNAL "")
set(NAVMARK_WINE_SKIP_CODE 77 CACHE INTERNAL "")

find_program(NAVMARK_WINE wine)
if(NAVMARK_WINE AND EXISTS /usr/lib/wine/wine)
    set(NAVMARK_WINE_AVAILABLE ON CACHE INTERNAL "")
else()
    set(NAVMARK_WINE_AVAILABLE OFF CACHE INTERNAL "")
    message(STATUS "Wine for 32-bit programs is not installed: the Windows tests will be skipped")
endif()

# Registers the GoogleTest cases of a Windows test program, run under Wine, with a label. Without
# Wine the program is one test that reports itself skipped.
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

# Checks a built Windows image with objdump. IMPORTS: the DLLs it must import, no other;
# IMPORTS_FROM: the DLLs it may import. MODULE_NAME and EXPORTS (NAME@ORDINAL, no other
# export): its export directory.
function(navmark_add_pe_image_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "IMAGE;MODULE_NAME;LABEL"
        "IMPORTS;IMPORTS_FROM;EXPORTS")
    string(REPLACE ";" "," imports "${ARG_IMPORTS}")
    string(REPLACE ";" "," importsFrom "${ARG_IMPORTS_FROM}")
    string(REPLACE ";" "," exports "${ARG_EXPORTS}")
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND}
        -DOBJDUMP=${CMAKE_OBJDUMP} -DIMAGE=${ARG_IMAGE} -DMODULE_NAME=${ARG_MODULE_NAME}
        -DIMPORTS=${imports} -DIMPORTS_FROM=${importsFrom} -DEXPORTS=${exports}
        -P ${PROJECT_SOURCE_DIR}/cmake/check_pe_image.cmake)
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
endfunction()
