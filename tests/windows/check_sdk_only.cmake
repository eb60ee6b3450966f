# The engine and the facade build against the SDK alone on Windows:
#   - no compile command of their sources has a folder of platform/ on its include path;
#   - no source of theirs but com/browser_interfaces.h tests a platform macro.
#   cmake -DSOURCE_DIR=... -DCOMPILE_COMMANDS=.../compile_commands.json -P check_sdk_only.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

file(READ ${COMPILE_COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(checked 0)
foreach(index RANGE ${last})
    string(JSON file GET "${commands}" ${index} file)
    if(NOT file MATCHES "^${SOURCE_DIR}/(engine|facade)/")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    string(JSON command GET "${commands}" ${index} command)
    if(command MATCHES "(-I|-isystem )[ ]*${SOURCE_DIR}/platform")
        string(APPEND failures "\n  ${file} is compiled with platform/ on its include path")
    endif()
endforeach()
if(checked EQUAL 0)
    string(APPEND failures "\n  no compile command for engine/ or facade/")
endif()

file(GLOB_RECURSE sources ${SOURCE_DIR}/com/*.h ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
    ${SOURCE_DIR}/facade/*.h ${SOURCE_DIR}/facade/*.cpp)
foreach(source IN LISTS sources)
    if(source STREQUAL "${SOURCE_DIR}/com/browser_interfaces.h")
        continue()
    endif()
    file(STRINGS ${source} forks
        REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|WIN32|_WINDOWS|_MSC_VER|__MINGW|__CYGWIN__|__linux__|__unix__|__APPLE__)")
    foreach(fork IN LISTS forks)
        string(APPEND failures "\n  ${source} forks on the platform: ${fork}")
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "the engine and the facade must build against the SDK alone:${failures}")
endif()
message(STATUS "${checked} compile commands and the sources of engine/ and facade/ checked")
