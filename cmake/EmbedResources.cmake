# SPDX-License-Identifier: GPL-3.0-or-later
# Turns every file under a folder into a byte array compiled into the program.
# generated/resources.h declares FindResource(name) -> {data, size}.
function(tavirune_embed_resources out_var dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.png ${dir}/*.svg ${dir}/*.xpm ${dir}/*.ico)
  set(gen ${CMAKE_BINARY_DIR}/generated)
  file(MAKE_DIRECTORY ${gen})
  set(cpp ${gen}/resources.cpp)
  add_custom_command(
    OUTPUT ${cpp} ${gen}/resources.h
    COMMAND ${CMAKE_COMMAND} -DOUT=${cpp} -DDIR=${dir} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResourcesScript.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/EmbedResourcesScript.cmake
    COMMENT "Embedding resources")
  set(${out_var} ${cpp} PARENT_SCOPE)
endfunction()
