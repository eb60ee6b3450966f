# Installation of the deliverable library as a CMake package: a client says
# find_package(Navmark) and links Navmark::NavmarkManagedCpp. The in-memory browser, for a
# client's own tests and for the example, is the optional component Browser; it is installed
# only on request (cmake --install <build> --component Browser).
include(CMakePackageConfigHelpers)

set(NAVMARK_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Navmark)

install(TARGETS NavmarkManagedCpp EXPORT NavmarkTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/navmark)
if(TARGET navmark_platform)
    # The library needs the platform stand-in at run time and its headers to compile against.
    set_target_properties(navmark_platform PROPERTIES EXPORT_NAME platform)
    install(TARGETS navmark_platform EXPORT NavmarkTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/navmark_platform
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
install(EXPORT NavmarkTargets NAMESPACE Navmark:: DESTINATION ${NAVMARK_CMAKE_INSTALL_DIR})

if(TARGET navmark_browser)
    set_target_properties(navmark_browser PROPERTIES EXPORT_NAME browser)
    set_target_properties(navmark_counted_object PROPERTIES EXPORT_NAME counted_object)
    install(TARGETS navmark_browser navmark_counted_object EXPORT NavmarkBrowserTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Browser EXCLUDE_FROM_ALL
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/navmark)
    # The in-memory browser's own headers; its HTML loader below it stays with the tools.
    file(GLOB NAVMARK_BROWSER_HEADERS ${PROJECT_SOURCE_DIR}/browser/memory/*.h)
    install(FILES ${NAVMARK_BROWSER_HEADERS}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/navmark/browser/memory
        COMPONENT Browser EXCLUDE_FROM_ALL)
    # The reference counting below its objects, and the element kinds its model shares with the
    # live browser.
    install(FILES ${PROJECT_SOURCE_DIR}/browser/common/counted_object.h
        ${PROJECT_SOURCE_DIR}/browser/common/live_object_account.h
        ${PROJECT_SOURCE_DIR}/browser/common/element_kind.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/navmark/browser/common
        COMPONENT Browser EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_SOURCE_DIR}/com/com_ptr.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/navmark/com
        COMPONENT Browser EXCLUDE_FROM_ALL)
    install(EXPORT NavmarkBrowserTargets NAMESPACE Navmark::
        DESTINATION ${NAVMARK_CMAKE_INSTALL_DIR} COMPONENT Browser EXCLUDE_FROM_ALL)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/NavmarkConfig.cmake.in
    ${PROJECT_BINARY_DIR}/NavmarkConfig.cmake
    INSTALL_DESTINATION ${NAVMARK_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/NavmarkConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NavmarkConfig.cmake
    ${PROJECT_BINARY_DIR}/NavmarkConfigVersion.cmake
    DESTINATION ${NAVMARK_CMAKE_INSTALL_DIR})
