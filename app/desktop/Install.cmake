# The per-user or system install of brownhorn: the programs go into a folder of their
# own (the settings files live beside the desktop program), with links in bin, the menu
# entry, the icons and the AppStream metainfo. Every file is installed with install()
# so that the manifest lists it and the uninstall target removes it.
#
# The menu entry names the program's path: it is written when installing, from the prefix
# installed to, so that `cmake --install build --prefix OTHER` and DESTDIR staging work.
include(${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake)

set(BROWNHORN_PROGRAM_DIR "lib/brownhorn" CACHE STRING
    "Folder under the install prefix for the program and its settings files")
set(BROWNHORN_APPSTREAM_ID "example.quarn.brownhorn" CACHE STRING "AppStream component id")

# A program of the folder, with a link in bin made here and installed as a link, so
# that the manifest lists it.
function(bh_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${BROWNHORN_PROGRAM_DIR})
  set(link ${CMAKE_CURRENT_BINARY_DIR}/bin-links/${target})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bin-links)
  file(CREATE_LINK "../${BROWNHORN_PROGRAM_DIR}/${target}" ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION bin)
endfunction()
bh_install_program(brownhorn)

# The user unit of the watch without a display: a user's manager reads share/systemd/user
# under ~/.local, /usr/local and /usr alike.
set(BROWNHORN_SYSTEMD_USER_UNIT_DIR "share/systemd/user" CACHE STRING
    "Folder under the install prefix for the systemd user unit")

# Both name the program's path, so both are written when installing.
set(entry ${CMAKE_CURRENT_BINARY_DIR}/install-time/brownhorn.desktop)
set(unit ${CMAKE_CURRENT_BINARY_DIR}/install-time/brownhorn.service)
install(CODE "
  include([==[${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake]==])
  set(folder \"\${CMAKE_INSTALL_PREFIX}/${BROWNHORN_PROGRAM_DIR}\")
  bh_desktop_exec(EXEC \"\${folder}/brownhorn\")
  bh_desktop_string(FOLDER \"\${folder}\")
  configure_file([==[${CMAKE_CURRENT_SOURCE_DIR}/brownhorn.desktop.in]==] [==[${entry}]==] @ONLY)
  bh_unit_exec(EXEC_START \"\${folder}/brownhorn\")
  configure_file([==[${CMAKE_CURRENT_SOURCE_DIR}/brownhorn.service.in]==] [==[${unit}]==] @ONLY)")
install(FILES ${entry} DESTINATION share/applications)
install(FILES ${unit} DESTINATION ${BROWNHORN_SYSTEMD_USER_UNIT_DIR})

set(APPSTREAM_ID ${BROWNHORN_APPSTREAM_ID})
set(AUTHOR ${BROWNHORN_AUTHOR_NAME})
set(HOMEPAGE ${BROWNHORN_AUTHOR_WEB_SITE})
set(RELEASES "${BROWNHORN_RELEASES}")
configure_file(brownhorn.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${BROWNHORN_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${BROWNHORN_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

set(icons ${PROJECT_SOURCE_DIR}/platform/qt/icons)
foreach(size 16 32 48 64 128 256)
  install(FILES ${icons}/brownhorn-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME brownhorn.png)
endforeach()
install(FILES ${icons}/brownhorn.svg DESTINATION share/icons/hicolor/scalable/apps)

# Removes what the manifest lists and the login entry of this copy; the two settings
# files stay, and the target says where.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DPROGRAM_DIR=${BROWNHORN_PROGRAM_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  VERBATIM)
