# Fails when a program or shared library of the build tree, or of a fresh install of it, has a
# RUNPATH or RPATH entry that the loader resolves against the current folder of whoever runs it:
# an empty entry or a relative one. Absolute entries and entries based on $ORIGIN are accepted.
#   cmake -DREADELF=... -DBUILT_FILES=<file listing the built programs and libraries>
#         -DBUILD_DIR=... -DWORK_DIR=... -P <this file>
cmake_minimum_required(VERSION 3.25)

# Appends to strFaults a line for each unsafe entry of the dynamic section of strFile.
function(check_runpath strFile)
    execute_process(COMMAND ${READELF} -d -W ${strFile} RESULT_VARIABLE nResult
        OUTPUT_VARIABLE strOut ERROR_VARIABLE strError)
    if(NOT nResult EQUAL 0)
        message(FATAL_ERROR "readelf could not read ${strFile} (${nResult}):\n${strError}")
    endif()
    string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*" lstEntries "${strOut}")
    foreach(strEntry IN LISTS lstEntries)
        if(NOT strEntry MATCHES "^\\(([A-Z]+)\\)[^[]*\\[(.*)\\]$")
            message(FATAL_ERROR "unexpected readelf line for ${strFile}: ${strEntry}")
        endif()
        set(strKind ${CMAKE_MATCH_1})
        set(strPath "${CMAKE_MATCH_2}")
        # An empty entry: the whole value empty, or a separator at either end or doubled.
        if(strPath STREQUAL "" OR strPath MATCHES "(^:|::|:$)")
            string(APPEND strFaults "${strFile}: empty ${strKind} entry in [${strPath}]\n")
        endif()
        string(REPLACE ":" ";" lstDirs "${strPath}")
        foreach(strDir IN LISTS lstDirs)
            if(NOT strDir STREQUAL ""
                    AND NOT strDir MATCHES "^(/|\\$ORIGIN(/|$)|\\$\\{ORIGIN\\}(/|$))")
                string(APPEND strFaults "${strFile}: relative ${strKind} entry ${strDir}\n")
            endif()
        endforeach()
    endforeach()
    set(strFaults "${strFaults}" PARENT_SCOPE)
endfunction()

set(strFaults "")
file(STRINGS ${BUILT_FILES} lstBuilt)
if(NOT lstBuilt)
    message(FATAL_ERROR "${BUILT_FILES} names no program or library")
endif()
foreach(strFile IN LISTS lstBuilt)
    if(NOT EXISTS ${strFile})
        message(FATAL_ERROR "${strFile} is not built")
    endif()
    check_runpath(${strFile})
endforeach()

# The installed copies: every ELF file of a fresh prefix.
set(strPrefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(lstComponent "" "--component;Browser")
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${strPrefix}
        ${lstComponent} RESULT_VARIABLE nResult OUTPUT_VARIABLE strOut ERROR_VARIABLE strOut)
    if(NOT nResult EQUAL 0)
        message(FATAL_ERROR "install failed (${nResult}):\n${strOut}")
    endif()
endforeach()
file(GLOB_RECURSE lstInstalled LIST_DIRECTORIES false ${strPrefix}/*)
set(nInstalledElf 0)
foreach(strFile IN LISTS lstInstalled)
    if(IS_SYMLINK ${strFile})
        continue()
    endif()
    file(READ ${strFile} strMagic LIMIT 4 HEX)
    if(strMagic STREQUAL "7f454c46")
        check_runpath(${strFile})
        math(EXPR nInstalledElf "${nInstalledElf} + 1")
    endif()
endforeach()
if(nInstalledElf EQUAL 0)
    message(FATAL_ERROR "the install into ${strPrefix} holds no program or library")
endif()

if(NOT strFaults STREQUAL "")
    message(FATAL_ERROR "entries the loader resolves against the current folder:\n${strFaults}")
endif()
list(LENGTH lstBuilt nBuilt)
message(STATUS "${nBuilt} built and ${nInstalledElf} installed programs and libraries: no empty "
               "or relative RUNPATH/RPATH entry")
# Passed: the installed copy goes (a failure leaves it to look at).
file(REMOVE_RECURSE ${WORK_DIR})
