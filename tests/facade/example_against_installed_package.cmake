# Installs the build tree into a fresh prefix, configures and builds the example client against
# that prefix alone, runs it and checks what it prints.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DEXAMPLE_DIR=... -DGENERATOR=... -DCXX_COMPILER=...
#         -DBUILD_TYPE=... -DCXX_FLAGS=... -DEXE_LINKER_FLAGS=... -P <this file>
cmake_minimum_required(VERSION 3.25)

function(run_step strWhat)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE nResult OUTPUT_VARIABLE strOut
        ERROR_VARIABLE strOut)
    if(NOT nResult EQUAL 0)
        message(FATAL_ERROR "${strWhat} failed (${nResult}):\n${strOut}")
    endif()
    set(strStepOutput "${strOut}" PARENT_SCOPE)
endfunction()

set(strPrefix ${WORK_DIR}/prefix)
set(strExampleBuild ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

run_step("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${strPrefix})
run_step("install of the Browser component"
    ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${strPrefix} --component Browser)
# What a client needs is installed, the C interface with the C++ facade; nothing of the
# library's inside and nothing of its tests is.
set(strHeaders ${strPrefix}/include/navmark/facade)
foreach(strHeader navmark_facade.h navmark_managed_cpp.h client_errors.h)
    if(NOT EXISTS ${strHeaders}/${strHeader})
        message(FATAL_ERROR "the package lacks facade/${strHeader}")
    endif()
endforeach()
foreach(strHeader facade_core.h facade_error.h engine_bridge.h callback_object_array.h
        scan_scope.h facade_test_access.h)
    if(EXISTS ${strHeaders}/${strHeader})
        message(FATAL_ERROR "the package installs facade/${strHeader}, which no client needs")
    endif()
endforeach()
if(EXISTS ${strHeaders}/internal)
    message(FATAL_ERROR "the package installs facade/internal/, which no client needs")
endif()

run_step("configure of the example" ${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${strExampleBuild}
    -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${strPrefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
run_step("build of the example" ${CMAKE_COMMAND} --build ${strExampleBuild})
run_step("run of the example" ${strExampleBuild}/navmark_example)

set(strExpected [[
item 0: Home
item 1: http://example.test/news
item 2: str_a
item 3: Search
item 4: Embed: movie
progress steps: 6
link in document 0 at 0/0
address in document 0 at 1/0
text box in document 0 at 0/0
button in document 0 at 0/1
embedded object in document 0 at 0/0
]])
if(NOT strStepOutput STREQUAL strExpected)
    message(FATAL_ERROR "the example printed:\n${strStepOutput}\nexpected:\n${strExpected}")
endif()
message(STATUS "the example, built against ${strPrefix}, printed what it should")
# Passed: the installed copy goes (a failure leaves it to look at).
file(REMOVE_RECURSE ${WORK_DIR})
