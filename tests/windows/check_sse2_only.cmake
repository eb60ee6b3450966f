# The library's own code computes in SSE2 alone: no x87 instruction in the disassembly of its
# objects (the percentage and the status text among them), so that no precision a host sets in
# the x87 control word changes a result; and double-precision SSE2 arithmetic there, so that the
# build requires SSE2.
#   cmake -DOBJDUMP=... -DOBJECTS_FILE=<one object a line> -P check_sse2_only.cmake
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${OBJECTS_FILE} objects)
if(objects STREQUAL "")
    message(FATAL_ERROR "no objects listed in ${OBJECTS_FILE}")
endif()
set(failures "")
set(sse2Count 0)
foreach(object IN LISTS objects)
    execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
        OUTPUT_VARIABLE disassembly RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "objdump failed on ${object}")
    endif()
    # An instruction line is "<address>:\t<mnemonic> <operands>". The x87 mnemonics all begin
    # with f; fxsave and fxrstor only save and restore the state.
    string(REGEX MATCHALL ":\t(f[a-z0-9]*)[ \n]" x87 "${disassembly}")
    list(FILTER x87 EXCLUDE REGEX "fxsave|fxrstor")
    if(x87)
        list(TRANSFORM x87 REPLACE "^:\t(f[a-z0-9]*).*" "\\1")
        list(REMOVE_DUPLICATES x87)
        list(JOIN x87 ", " x87Text)
        get_filename_component(objectName ${object} NAME)
        string(APPEND failures "\n  ${objectName}: x87 instructions ${x87Text}")
    endif()
    string(REGEX MATCHALL ":\t(cvtsi2sd|cvttsd2si|divsd|mulsd|addsd|subsd|comisd|ucomisd)[ l]"
        sse2 "${disassembly}")
    list(LENGTH sse2 count)
    math(EXPR sse2Count "${sse2Count} + ${count}")
endforeach()
list(LENGTH objects objectCount)
if(sse2Count EQUAL 0)
    string(APPEND failures "\n  no double-precision SSE2 instruction in ${objectCount} objects")
endif()
if(failures)
    message(FATAL_ERROR "the library's code is not SSE2 alone:${failures}")
endif()
message(STATUS "${objectCount} objects: no x87 instruction, ${sse2Count} double-precision SSE2 "
    "instructions")
