# What `cmake --install` puts where (any --prefix and DESTDIR), and the Debian
# package that `cpack -G DEB` builds from the same rules.
set(TAVIRUNE_HOMEPAGE "https://tavirune.org/" CACHE STRING "The web address shown in the About box")
set(TAVIRUNE_APP_ID org.tavirune.Tavirune)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/controls/DlgAbout.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS TAVIRUNE_HOMEPAGE="${TAVIRUNE_HOMEPAGE}")
set(res ${CMAKE_SOURCE_DIR}/resources)

install(TARGETS tavirune tavirune-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/tvr_USA.htb DESTINATION ${CMAKE_INSTALL_DATADIR}/tavirune)
install(FILES ${res}/desktop/${TAVIRUNE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${res}/desktop/${TAVIRUNE_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${TAVIRUNE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TAVIRUNE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${res}/icons/tavirune-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tavirune.png)
endforeach()
install(FILES ${res}/icons/tavirune.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${res}/man/tavirune.1 ${res}/man/tavirune-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${res}/completion/tavirune-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(CPACK_PACKAGE_NAME tavirune)
set(CPACK_PACKAGE_VENDOR "The Tavirune developers")
set(CPACK_PACKAGE_CONTACT "The Tavirune developers <maintainers@tavirune.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch renamer for files and folders, with preview and undo")
set(CPACK_PACKAGE_DESCRIPTION "Tavirune renames files and folders in batches: replace text, add running\n numbers or cut characters, check every new name in a preview, and undo the\n last batch. tavirune-cli does the same from the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TAVIRUNE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package installs where the program was built to live: configure with
# -DCMAKE_INSTALL_PREFIX=/usr for a package of the distribution's kind.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
