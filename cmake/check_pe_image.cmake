# Reads a Windows image's import and export tables with objdump and checks them.
#   cmake -DOBJDUMP=... -DIMAGE=... [-DIMPORTS=a,b] [-DIMPORTS_FROM=a,b] [-DMODULE_NAME=x]
#         [-DEXPORTS=Name@1,Other@2] [-DEXPORT_NAMES_FILE=names.txt] -P check_pe_image.cmake
# IMPORTS: exactly these DLLs are imported. IMPORTS_FROM: every imported DLL is one of these.
# MODULE_NAME and EXPORTS: the export directory's name, and exactly these exports by name with
# these ordinals. EXPORT_NAMES_FILE: the plain names exported (those without an "@<bytes>"
# decoration) are exactly the names of the file, one a line, whatever their ordinals.
# WINDOWS_VERSION (major.minor): the image header's operating system and subsystem versions are
# both this, and it is the oldest Windows that the imported functions need (the table below;
# any other function counts as present since Windows 2000, and a 64-bit image needs 5.2, the
# first 64-bit Windows). DLL names compare without regard to case, as the loader does.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${IMAGE} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${IMAGE}")
endif()

set(failures "")  # one "\n  reason" per failed check

string(REGEX MATCHALL "DLL Name: [^\n]+" importLines "${dump}")
set(imported "")
foreach(line IN LISTS importLines)
    string(REGEX REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    list(APPEND imported ${dll})
endforeach()
list(SORT imported)
list(JOIN imported ", " importedText)
message(STATUS "imports: ${importedText}")

if(DEFINED IMPORTS AND NOT IMPORTS STREQUAL "")
    string(REPLACE "," ";" wanted "${IMPORTS}")
    string(TOLOWER "${wanted}" wanted)
    list(SORT wanted)
    if(NOT imported STREQUAL wanted)
        list(JOIN imported ", " importedText)
        list(JOIN wanted ", " wantedText)
        string(APPEND failures "\n  imports are '${importedText}', expected exactly '${wantedText}'")
    endif()
endif()
if(DEFINED IMPORTS_FROM AND NOT IMPORTS_FROM STREQUAL "")
    string(REPLACE "," ";" allowed "${IMPORTS_FROM}")
    string(TOLOWER "${allowed}" allowed)
    foreach(dll IN LISTS imported)
        if(NOT dll IN_LIST allowed)
            list(JOIN allowed ", " allowedText)
            string(APPEND failures "\n  imports ${dll}, which is not one of '${allowedText}'")
        endif()
    endforeach()
endif()

if(DEFINED MODULE_NAME AND NOT MODULE_NAME STREQUAL "")
    if(NOT dump MATCHES "\nName[ \t]+[0-9a-fA-F]+ ([^\n]+)\n")
        string(APPEND failures "\n  no export directory")
    elseif(NOT CMAKE_MATCH_1 STREQUAL MODULE_NAME)
        string(APPEND failures "\n  module name is '${CMAKE_MATCH_1}', expected '${MODULE_NAME}'")
    endif()
endif()

# The exported names, from the name table that objdump lists as "[index] name".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n)*)"
    nameTable "${dump}")
string(REGEX MATCHALL "\\[[ 0-9]+\\] [^\n]+" nameLines "${CMAKE_MATCH_1}")

if(DEFINED EXPORT_NAMES_FILE AND NOT EXPORT_NAMES_FILE STREQUAL "")
    file(STRINGS ${EXPORT_NAMES_FILE} wantedNames)
    set(exportedNames "")
    foreach(line IN LISTS nameLines)
        string(REGEX REPLACE "\\[ *[0-9]+\\] (.+)" "\\1" exportName "${line}")
        if(NOT exportName MATCHES "@[0-9]+$")
            list(APPEND exportedNames "${exportName}")
        endif()
    endforeach()
    list(SORT exportedNames)
    list(SORT wantedNames)
    if(NOT exportedNames STREQUAL wantedNames)
        list(JOIN exportedNames ", " exportedText)
        list(JOIN wantedNames ", " wantedText)
        string(APPEND failures "\n  plain exports are '${exportedText}', expected exactly "
            "the names of ${EXPORT_NAMES_FILE}: '${wantedText}'")
    endif()
endif()

if(DEFINED EXPORTS AND NOT EXPORTS STREQUAL "")
    if(NOT dump MATCHES "\nOrdinal Base[ \t]+([0-9]+)\n")
        string(APPEND failures "\n  no ordinal base")
    endif()
    set(base ${CMAKE_MATCH_1})
    set(exported "")
    foreach(line IN LISTS nameLines)
        string(REGEX REPLACE "\\[ *([0-9]+)\\] (.+)" "\\1;\\2" parts "${line}")
        list(GET parts 0 index)
        list(GET parts 1 exportName)
        math(EXPR ordinal "${index} + ${base}")
        list(APPEND exported "${exportName}@${ordinal}")
    endforeach()
    string(REGEX MATCH "Export Address Table[ \t]+([0-9a-fA-F]+)" addressCount "${dump}")
    math(EXPR addresses "0x${CMAKE_MATCH_1}")
    string(REPLACE "," ";" wanted "${EXPORTS}")
    list(SORT exported)
    list(SORT wanted)
    list(LENGTH wanted wantedCount)
    list(JOIN exported ", " exportedText)
    message(STATUS "exports: ${exportedText} (${addresses} addresses)")
    if(NOT exported STREQUAL wanted)
        list(JOIN exported ", " exportedText)
        list(JOIN wanted ", " wantedText)
        string(APPEND failures "\n  exports are '${exportedText}', expected exactly '${wantedText}'")
    endif()
    if(NOT addresses EQUAL wantedCount)
        string(APPEND failures "\n  ${addresses} exported addresses, expected ${wantedCount}")
    endif()
endif()

if(DEFINED WINDOWS_VERSION AND NOT WINDOWS_VERSION STREQUAL "")
    # Kernel functions added after Windows 2000, with the version that added them: those that
    # the C and C++ runtimes and their thread library may import.
    set(laterFunctions
        AddVectoredExceptionHandler=5.1 RemoveVectoredExceptionHandler=5.1
        GetModuleHandleExA=5.1 GetModuleHandleExW=5.1 GetNativeSystemInfo=5.1
        GetSystemTimes=5.1 IsWow64Process=5.1 RtlCaptureContext=5.1 InitializeSListHead=5.1
        InterlockedPushEntrySList=5.1 InterlockedPopEntrySList=5.1 InterlockedFlushSList=5.1
        AttachConsole=5.1 GetProcessId=5.1
        AddVectoredContinueHandler=5.2 RemoveVectoredContinueHandler=5.2 FlsAlloc=5.2
        FlsFree=5.2 FlsGetValue=5.2 FlsSetValue=5.2 GetThreadId=5.2 RtlLookupFunctionEntry=5.2
        RtlVirtualUnwind=5.2 RtlUnwindEx=5.2
        GetTickCount64=6.0 InitializeConditionVariable=6.0 SleepConditionVariableCS=6.0
        SleepConditionVariableSRW=6.0 WakeConditionVariable=6.0 WakeAllConditionVariable=6.0
        InitializeSRWLock=6.0 AcquireSRWLockExclusive=6.0 AcquireSRWLockShared=6.0
        ReleaseSRWLockExclusive=6.0 ReleaseSRWLockShared=6.0 InitOnceInitialize=6.0
        InitOnceExecuteOnce=6.0 InitOnceBeginInitialize=6.0 InitOnceComplete=6.0
        InitializeCriticalSectionEx=6.0 CreateEventExA=6.0 CreateEventExW=6.0
        CreateMutexExA=6.0 CreateMutexExW=6.0 CreateSemaphoreExA=6.0 CreateSemaphoreExW=6.0
        CreateWaitableTimerExW=6.0 GetProcessIdOfThread=6.0 GetFileInformationByHandleEx=6.0
        SetFileInformationByHandle=6.0 GetFinalPathNameByHandleA=6.0
        GetFinalPathNameByHandleW=6.0 CreateSymbolicLinkA=6.0 CreateSymbolicLinkW=6.0
        CompareStringEx=6.0 LCMapStringEx=6.0 GetLocaleInfoEx=6.0
        GetUserDefaultLocaleName=6.0 LocaleNameToLCID=6.0 LCIDToLocaleName=6.0
        GetErrorMode=6.0 CancelIoEx=6.0 QueryFullProcessImageNameA=6.0
        QueryFullProcessImageNameW=6.0 FlushProcessWriteBuffers=6.0
        GetCurrentProcessorNumber=6.0
        TryAcquireSRWLockExclusive=6.1 TryAcquireSRWLockShared=6.1
        GetCurrentProcessorNumberEx=6.1 GetActiveProcessorCount=6.1
        SetThreadGroupAffinity=6.1 GetThreadGroupAffinity=6.1 QueryUnbiasedInterruptTime=6.1
        GetSystemTimePreciseAsFileTime=6.2 WaitOnAddress=6.2 WakeByAddressSingle=6.2
        WakeByAddressAll=6.2 CreateFile2=6.2 GetCurrentThreadStackLimits=6.2
        GetOverlappedResultEx=6.2 SetThreadInformation=6.2
        SetThreadDescription=10.0 GetThreadDescription=10.0)
    if(dump MATCHES "file format pei-x86-64")
        set(needed 5.2)
        set(neededBy "a 64-bit image")
    else()
        set(needed 5.0)
        set(neededBy "")
    endif()
    # The imported functions, from objdump's lines "<hint-name address> <hint> <name>".
    string(REGEX MATCHALL "\n\t[0-9a-fA-F]+\t +[0-9]+ +[A-Za-z_][A-Za-z0-9_@]*" functionLines
        "${dump}")
    foreach(line IN LISTS functionLines)
        string(REGEX REPLACE ".* ([A-Za-z_][A-Za-z0-9_@]*)$" "\\1" function "${line}")
        foreach(entry IN LISTS laterFunctions)
            if(entry MATCHES "^${function}=(.+)$")
                if(CMAKE_MATCH_1 VERSION_GREATER needed)
                    set(needed ${CMAKE_MATCH_1})
                    set(neededBy ${function})
                elseif(CMAKE_MATCH_1 VERSION_EQUAL needed)
                    list(APPEND neededBy ${function})
                endif()
            endif()
        endforeach()
    endforeach()
    if(neededBy STREQUAL "")
        set(neededBy "no function added after Windows 2000")
    endif()
    list(JOIN neededBy ", " neededByText)
    message(STATUS "imports need Windows ${needed} (${neededByText})")
    foreach(field "OSystem;operating system" "Subsystem;subsystem")
        list(GET field 0 key)
        list(GET field 1 text)
        if(NOT dump MATCHES "\nMajor${key}Version[ \t]+([0-9]+)\nMinor${key}Version[ \t]+([0-9]+)\n")
            string(APPEND failures "\n  no ${text} version in the header")
        elseif(NOT "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}" VERSION_EQUAL WINDOWS_VERSION)
            string(APPEND failures "\n  the header's ${text} version is "
                "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}, expected ${WINDOWS_VERSION}")
        endif()
    endforeach()
    if(NOT needed VERSION_EQUAL WINDOWS_VERSION)
        string(APPEND failures "\n  the imports need Windows ${needed} (${neededByText}), "
            "the build declares ${WINDOWS_VERSION}")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${IMAGE}:${failures}")
endif()
