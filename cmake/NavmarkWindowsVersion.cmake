# The oldest Windows that each deliverable DLL runs on, written into its image header (operating
# system and subsystem version) so that the header says what its imports really need; the
# Windows image checks compare the two.
#   NavmarkManagedCpp.dll: Windows Vista (6.0), for GetTickCount64, which the statically linked
#     thread library imports.
#   hostgate.dll: what its few kernel imports need, Windows 2000 (5.0); on x86_64 the first
#     64-bit Windows (5.2).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(NAVMARK_HOSTGATE_WINDOWS_VERSION 5.2)
else()
    set(NAVMARK_HOSTGATE_WINDOWS_VERSION 5.0)
endif()
set(NAVMARK_LIBRARY_WINDOWS_VERSION 6.0)

# Writes VERSION (major.minor) as the operating system and subsystem version of a Windows image.
function(navmark_set_windows_version target version)
    string(REPLACE "." ";" parts ${version})
    list(GET parts 0 major)
    list(GET parts 1 minor)
    target_link_options(${target} PRIVATE
        -Wl,--major-os-version,${major} -Wl,--minor-os-version,${minor}
        -Wl,--major-subsystem-version,${major} -Wl,--minor-subsystem-version,${minor})
    set_target_properties(${target} PROPERTIES NAVMARK_WINDOWS_VERSION ${version})
endfunction()
