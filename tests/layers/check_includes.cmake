# The layers' boundaries, read from the #include lines of the sources:
#   - outside engine/, facade/, tests/ and bench/ no source includes an engine header: the
#     browsers, the programs and the rest reach the engine through the COM toolkit (com/) or the
#     facade only;
#   - the engine includes no header of the facade, the browsers, the programs or the host gate:
#     its folder holds the engine alone;
#   - the COM toolkit includes its own headers and the platform's only.
#   cmake -DSOURCE_DIR=... -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")
set(checked 0)

file(GLOB_RECURSE sources LIST_DIRECTORIES false
    ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.c ${SOURCE_DIR}/*.cpp)
foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
    # Build trees (build/ and any other with a CMakeCache.txt at its top) are not sources.
    string(REGEX MATCH "^[^/]+" top "${relative}")
    if(top STREQUAL "build" OR EXISTS ${SOURCE_DIR}/${top}/CMakeCache.txt)
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        if(header MATCHES "^engine/" AND NOT top MATCHES "^(engine|facade|tests|bench)$")
            string(APPEND failures "\n  ${relative} includes ${header}: only the facade and the COM toolkit stand between the engine and the other layers")
        elseif(top STREQUAL "engine" AND header MATCHES "^(facade|browser|programs|hostgate|managed)/")
            string(APPEND failures "\n  ${relative} includes ${header}: the engine depends on the COM toolkit alone")
        elseif(top STREQUAL "com" AND NOT header MATCHES "^(com/|navmark_platform/)")
            string(APPEND failures "\n  ${relative} includes ${header}: the COM toolkit depends on platform/ alone")
        endif()
    endforeach()
endforeach()
if(checked EQUAL 0)
    string(APPEND failures "\n  no source found under ${SOURCE_DIR}")
endif()

if(failures)
    message(FATAL_ERROR "Includes across the layers:${failures}")
endif()
message(STATUS "${checked} sources keep to their layers")
