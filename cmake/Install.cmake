# SPDX-License-Identifier: GPL-3.0-or-later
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

# The manual pages name the paths of this installation, and go compressed
# (gzip -9n: no name, no time stamp) as Debian keeps them; so do the package's
# change log. The copyright file is Debian's machine-readable form.
set(TAVIRUNE_PACKAGE_RELEASE 1)
set(doc ${CMAKE_BINARY_DIR}/doc)
configure_file(${res}/man/tavirune.1.in ${doc}/tavirune.1 @ONLY)
configure_file(${res}/man/tavirune-cli.1.in ${doc}/tavirune-cli.1 @ONLY)
configure_file(${res}/package/changelog.Debian.in ${doc}/changelog.Debian @ONLY)
configure_file(${res}/package/copyright.in ${doc}/copyright @ONLY)
set(compressed)
foreach(file tavirune.1 tavirune-cli.1 changelog.Debian)
  add_custom_command(OUTPUT ${doc}/${file}.gz
    COMMAND gzip -9 -n -f -k ${doc}/${file}
    DEPENDS ${doc}/${file} VERBATIM)
  list(APPEND compressed ${doc}/${file}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${doc}/tavirune.1.gz ${doc}/tavirune-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc}/copyright ${doc}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavirune)
# What lintian reports that does not apply to a package of this kind, each
# with why.
install(FILES ${res}/package/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tavirune)
install(FILES ${res}/completion/tavirune-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(CPACK_PACKAGE_NAME tavirune)
set(CPACK_PACKAGE_VENDOR "The Tavirune developers")
set(CPACK_PACKAGE_CONTACT "The Tavirune developers <maintainers@tavirune.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch renamer for files and folders, with preview and undo")
# CPack indents every line by one space itself; a line indented further
# would be shown as it stands, unwrapped.
set(CPACK_PACKAGE_DESCRIPTION "Tavirune renames files and folders in batches: replace text, add running\nnumbers or cut characters, check every new name in a preview, and undo the\nlast batch. tavirune-cli does the same from the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TAVIRUNE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Both programs start sensible-editor when neither $VISUAL nor $EDITOR is set.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sensible-utils")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TAVIRUNE_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package installs where the program was built to live: configure with
# -DCMAKE_INSTALL_PREFIX=/usr for a package of the distribution's kind.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
