# Run by CPack on the staged files of each package, before it is made: a .deb
# names the licence as Debian does, its copyright file; a .tar.gz carries it
# beside bin/ as well, where someone who unpacks it looks first.
# The source package copies the tree, LICENSE at its top: nothing to do.
if(CPACK_INSTALLED_DIRECTORIES)
  return()
endif()
set(doc ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/gomoku-move)
if(CPACK_GENERATOR STREQUAL "DEB")
  file(RENAME ${doc}/LICENSE ${doc}/copyright)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  file(COPY ${doc}/LICENSE DESTINATION ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
endif()
