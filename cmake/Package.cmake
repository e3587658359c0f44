# A Debian package of the install: cpack -G DEB --config BUILD/CPackConfig.cmake
# Library dependencies come from dpkg-shlibdeps; the rest are the programs and plugins
# that the program starts or loads by name.
set(CPACK_PACKAGE_NAME brownhorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${BROWNHORN_AUTHOR_NAME}")
set(CPACK_PACKAGE_CONTACT "${BROWNHORN_AUTHOR_NAME} <${BROWNHORN_AUTHOR_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "warns you of an imminent rolling blackout")
set(CPACK_PACKAGE_DESCRIPTION "Reloads the utility's outage page at an interval, searches it for \
your circuit codes and, when one is listed, raises an alert, can warn every user logged in and \
opens the page.")
# Every install rule of the project has the default component: installing it by name
# keeps cpack off install_manifest.txt, which belongs to the user's own install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
# The prefix the package installs to, which its menu entry names.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(BROWNHORN_DEB_DEPENDS "qt6-wayland, xdg-utils, chromium | chromium-browser" CACHE STRING
    "Packages the program needs beyond its libraries: the Wayland platform plugin, the page opener")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${BROWNHORN_DEB_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop")
# Purge leaves nothing in the program's folder.
set(BROWNHORN_DEB_PROGRAM_FOLDER "${CMAKE_INSTALL_PREFIX}/${BROWNHORN_PROGRAM_DIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb-postrm.in ${CMAKE_BINARY_DIR}/deb-control/postrm @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/deb-control/postrm")
# The package's folder is everyone's: the mark beside the program says so.
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb-shared-install.cmake.in
               ${CMAKE_BINARY_DIR}/deb-shared-install.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_BINARY_DIR}/deb-shared-install.cmake")
include(CPack)
