# The installed tree: the program, the versioned libraries, the package,
# the headers, the translation catalogs and the CMake package files, in the
# GNU layout and relocatable: each file finds the others relative to itself.
include(CMakePackageConfigHelpers)

install(TARGETS vcl50 dsnide50 EXPORT Vantor52Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${VANTOR_INCLUDE_INSTALL_DIR})
# The widget set is the class library's own: it is loaded by file name
# beside it and nothing links it but the window, so it has no development
# link and no imported target.
install(TARGETS vcl50ui LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
install(TARGETS vantor-inspector RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window library is the program's own: it loads it, nothing links it,
# so it has no development link.
install(TARGETS vantor_inspector_gui LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
install(TARGETS Vantor52 LIBRARY DESTINATION ${VANTOR_PACKAGE_INSTALL_DIR})

# The public headers keep their paths in the source tree. Those that show
# Qt's own types belong to the class library's inside and stay behind.
foreach(dir platform host)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${VANTOR_INCLUDE_INSTALL_DIR}/${dir}
    FILES_MATCHING PATTERN "*.h"
    PATTERN "CanvasBackend.h" EXCLUDE
    PATTERN "DesktopPart.h" EXCLUDE
    PATTERN "DialogsPart.h" EXCLUDE
    PATTERN "GraphicImage.h" EXCLUDE
    PATTERN "ImageCodec.h" EXCLUDE
    PATTERN "ImageTable.h" EXCLUDE
    PATTERN "PackageRegistry.h" EXCLUDE
    PATTERN "WidgetHook.h" EXCLUDE
    PATTERN "WidgetPeers.h" EXCLUDE
    PATTERN "QtStrings.h" EXCLUDE
    PATTERN "ui" EXCLUDE)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/generated/platform/Version.h DESTINATION ${VANTOR_INCLUDE_INSTALL_DIR}/platform)

install(EXPORT Vantor52Targets NAMESPACE Vantor52:: DESTINATION ${VANTOR_CMAKE_INSTALL_DIR})
configure_package_config_file(cmake/Vantor52Config.cmake.in ${PROJECT_BINARY_DIR}/Vantor52Config.cmake
  INSTALL_DESTINATION ${VANTOR_CMAKE_INSTALL_DIR}
  PATH_VARS VANTOR_PACKAGE_INSTALL_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Vantor52ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Vantor52Config.cmake ${PROJECT_BINARY_DIR}/Vantor52ConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/Vantor52Package.cmake
  DESTINATION ${VANTOR_CMAKE_INSTALL_DIR})

# The desktop entry and its icon, where desktops look for them.
install(FILES ${PROJECT_SOURCE_DIR}/data/vantor-inspector.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/vantor-inspector.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
