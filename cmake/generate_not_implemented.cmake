# Generates, from the cross toolchain's own SDK headers, a base class for each COM interface
# named: NotImplementedBase<Interface> derives from the interface and answers E_NOTIMPL for
# every method of it and of its bases above IUnknown, so that an object implements only the
# calls it serves. Run at build time; the SDK's text is read, never copied into the sources.
#   cmake -DOUTPUT=.../not_implemented_base.h -DINTERFACES=IWebBrowser2,IHTMLDocument2
#         -DHEADERS=/path/oaidl.h,/path/exdisp.h,/path/mshtml.h -P generate_not_implemented.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" headers "${HEADERS}")
string(REPLACE "," ";" interfaces "${INTERFACES}")
string(ASCII 1 semicolon)
set(sdk "")
foreach(header IN LISTS headers)
    file(READ ${header} text)
    string(APPEND sdk "${text}")
endforeach()

# The declaration of one interface: sets <base> and <methods> (one ";"-free line per method,
# "RESULT|NAME|PARAMETERS") in the caller.
function(navmark_read_interface name outBase outMethods)
    string(FIND "${sdk}" "\n${name} : public " start)
    if(start EQUAL -1)
        message(FATAL_ERROR "interface ${name} not found in ${HEADERS}")
    endif()
    string(SUBSTRING "${sdk}" ${start} 200000 block)
    string(FIND "${block}" "\n};" end)
    string(SUBSTRING "${block}" 0 ${end} block)
    if(NOT block MATCHES "^\n${name} : public ([A-Za-z0-9_]+)")
        message(FATAL_ERROR "no base of ${name}")
    endif()
    set(${outBase} ${CMAKE_MATCH_1} PARENT_SCOPE)
    # Semicolons end the declarations; as list separators they would split the text first.
    string(REPLACE ";" "${semicolon}" block "${block}")
    string(REGEX MATCHALL "virtual [A-Za-z_]+ STDMETHODCALLTYPE [A-Za-z0-9_]+\\([^)]*\\) = 0${semicolon}"
        declarations "${block}")
    set(methods "")
    foreach(declaration IN LISTS declarations)
        string(REGEX REPLACE
            "^virtual ([A-Za-z_]+) STDMETHODCALLTYPE ([A-Za-z0-9_]+)\\(([^)]*)\\) = 0${semicolon}$"
            "\\1|\\2|\\3" method "${declaration}")
        string(REGEX REPLACE "[ \n]+" " " method "${method}")
        string(REPLACE "( " "(" method "${method}")
        list(APPEND methods "${method}")
    endforeach()
    set(${outMethods} "${methods}" PARENT_SCOPE)
endfunction()

set(classes "")
foreach(interface IN LISTS interfaces)
    set(body "")
    set(current ${interface})
    while(NOT current STREQUAL "IUnknown")
        navmark_read_interface(${current} base methods)
        string(APPEND body "    // ${current}\n")
        foreach(method IN LISTS methods)
            string(REPLACE "|" ";" parts "${method}")
            list(GET parts 0 result)
            list(GET parts 1 methodName)
            list(GET parts 2 parameters)
            string(STRIP "${parameters}" parameters)
            if(NOT result STREQUAL "HRESULT")
                message(FATAL_ERROR "${current}::${methodName} returns ${result}, not HRESULT")
            endif()
            string(APPEND body "    HRESULT STDMETHODCALLTYPE ${methodName}(${parameters}) override {\n"
                "        return E_NOTIMPL;\n    }\n")
        endforeach()
        set(current ${base})
    endwhile()
    string(APPEND classes "template <>\nclass NotImplementedBase<${interface}> : public ${interface} {\n"
        "public:\n${body}\n"
        "protected:\n    // A COM object ends through its Release, never through its interface.\n"
        "    ~NotImplementedBase() = default;\n};\n\n")
endforeach()

file(CONFIGURE OUTPUT ${OUTPUT} CONTENT [[
// Generated at build time by cmake/generate_not_implemented.cmake from the SDK headers of the
// cross toolchain: each interface with every method answering E_NOTIMPL.
#pragma once
#pragma GCC system_header

#include <exdisp.h>
#include <mshtml.h>
#include <windows.h>

namespace NavmarkBrowser {

template <class Interface>
class NotImplementedBase;

@classes@} // namespace NavmarkBrowser
]] @ONLY)
