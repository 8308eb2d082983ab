# SPDX-License-Identifier: GPL-3.0-or-later
# Zips the HTML pages of resources/help into the help book tvr_USA.htb, beside
# the executables, where the program looks for it in a build tree.
set(HELP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources/help)
file(GLOB HELP_FILES CONFIGURE_DEPENDS RELATIVE ${HELP_SOURCE_DIR}
  ${HELP_SOURCE_DIR}/*.html ${HELP_SOURCE_DIR}/*.hhp ${HELP_SOURCE_DIR}/*.hhc ${HELP_SOURCE_DIR}/*.hhk
  ${HELP_SOURCE_DIR}/*.css ${HELP_SOURCE_DIR}/*.png)
list(SORT HELP_FILES)
set(HELP_DEPENDS ${HELP_FILES})
list(TRANSFORM HELP_DEPENDS PREPEND ${HELP_SOURCE_DIR}/)
set(HELP_BOOK ${CMAKE_BINARY_DIR}/tvr_USA.htb)
add_custom_command(
  OUTPUT ${HELP_BOOK}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${HELP_BOOK}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${HELP_BOOK} --format=zip -- ${HELP_FILES}
  WORKING_DIRECTORY ${HELP_SOURCE_DIR}
  DEPENDS ${HELP_DEPENDS}
  COMMENT "Zipping the help book")
add_custom_target(help_book ALL DEPENDS ${HELP_BOOK})
