# Runs the C# example and navmark-scan on the same page and compares their item tables (the
# lines before the first empty one).
#   cmake -DMONO=... -DEXAMPLE=ScanSite.exe -DSCANNER=navmark-scan -DPAGE=index.html -P <this>
foreach(var MONO EXAMPLE SCANNER PAGE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

function(item_table out)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${result}):\n${errors}")
    endif()
    string(FIND "${output}" "\n\n" end)
    if(end LESS 0)
        message(FATAL_ERROR "${ARGN} printed no item table:\n${output}")
    endif()
    string(SUBSTRING "${output}" 0 ${end} table)
    set(${out} "${table}" PARENT_SCOPE)
endfunction()

item_table(expected ${SCANNER} ${PAGE})
item_table(actual ${MONO} ${EXAMPLE} ${PAGE})
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "the example's items differ from navmark-scan's.\n"
        "navmark-scan:\n${expected}\nexample:\n${actual}")
endif()
string(REGEX MATCHALL "\n" rows "${actual}")
list(LENGTH rows nRows)
message(STATUS "the example prints navmark-scan's ${nRows} items")
