# Install rules and packages (CPack): for Linux a .tar.gz and a .deb with the
# engine, the bridge, the manager and its yardstick player (gomoku-baseline),
# their manual pages and the documentation,
# and the Python module wherever it is built (python/CMakeLists.txt installs it);
# for Windows a .zip for tournaments, the
# programs in one folder with a short text saying which protocol each serves.
# The WebAssembly build is a page, served by tools/web, and no package.
if(EMSCRIPTEN)
  return()
endif()

set(GOMOKU_PROGRAMY gomoku-move)
foreach(program pbrain-gomoku-move gomoku-match gomoku-baseline)
  if(TARGET ${program})
    list(APPEND GOMOKU_PROGRAMY ${program})
  endif()
endforeach()

# The engine that Linux users get is the release engine (static, musl: the
# same answers, a faster start), built by the release preset in a build of its
# own; named here, it is installed as gomoku-move instead of this build's.
if(NOT WIN32)
  set(GOMOKU_ENGINE_RELEASE "" CACHE FILEPATH
    "A built release engine (build-release/gomoku-move) to install as gomoku-move; empty: this build's engine")
  if(GOMOKU_ENGINE_RELEASE)
    if(NOT EXISTS "${GOMOKU_ENGINE_RELEASE}" OR IS_DIRECTORY "${GOMOKU_ENGINE_RELEASE}")
      message(FATAL_ERROR "GOMOKU_ENGINE_RELEASE names ${GOMOKU_ENGINE_RELEASE}, which is no file: "
        "build it first (cmake --preset release && cmake --build --preset release), "
        "or configure with -DGOMOKU_ENGINE_RELEASE= to install this build's engine")
    endif()
    list(REMOVE_ITEM GOMOKU_PROGRAMY gomoku-move)
    message(STATUS "Install and packages: gomoku-move is the release engine ${GOMOKU_ENGINE_RELEASE}")
  else()
    message(STATUS "Install and packages: gomoku-move is this build's engine (${GOMOKU_RUNTIME}); "
      "-DGOMOKU_ENGINE_RELEASE=PATH names the release engine (the release preset, musl-tools) instead")
  endif()
endif()

if(WIN32)
  install(TARGETS ${GOMOKU_PROGRAMY} RUNTIME DESTINATION .)
  # Windows' own editors expect CR LF.
  configure_file(cmake/windows-readme.txt.in windows/README.txt @ONLY NEWLINE_STYLE WIN32)
  configure_file(LICENSE windows/LICENSE.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/windows/README.txt ${PROJECT_BINARY_DIR}/windows/LICENSE.txt
    DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CMAKE_INSTALL_DOCDIR share/doc/gomoku-move CACHE PATH "Documentation (README, LICENSE)")
  include(GNUInstallDirs)
  install(TARGETS ${GOMOKU_PROGRAMY} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(GOMOKU_ENGINE_RELEASE)
    install(PROGRAMS ${GOMOKU_ENGINE_RELEASE} DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME gomoku-move)
    # Stripped as the targets are when the packages are made (CPACK_STRIP_FILES).
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/gomoku-move\")
endif()")
  endif()
  install(FILES README.md LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The pages the README links to, beside it; the manual pages of the programs installed.
  install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs PATTERN man EXCLUDE)
  set(GOMOKU_MANUALY docs/man/gomoku-move.1)
  foreach(program ${GOMOKU_PROGRAMY})
    list(APPEND GOMOKU_MANUALY docs/man/${program}.1)
  endforeach()
  list(REMOVE_DUPLICATES GOMOKU_MANUALY)
  # Compressed as Debian's policy asks (gzip -9n: no name, no time, so the
  # same page gives the same bytes); man reads them as they are.
  find_program(GOMOKU_GZIP gzip REQUIRED)
  set(GOMOKU_MANUALY_GZ)
  foreach(stranka ${GOMOKU_MANUALY})
    get_filename_component(jmeno ${stranka} NAME)
    set(gz ${PROJECT_BINARY_DIR}/man/${jmeno}.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${stranka} ${PROJECT_BINARY_DIR}/man/${jmeno}
      COMMAND ${GOMOKU_GZIP} -9nf ${PROJECT_BINARY_DIR}/man/${jmeno}
      DEPENDS ${PROJECT_SOURCE_DIR}/${stranka} VERBATIM)
    list(APPEND GOMOKU_MANUALY_GZ ${gz})
  endforeach()
  add_custom_target(manualy ALL DEPENDS ${GOMOKU_MANUALY_GZ})
  install(FILES ${GOMOKU_MANUALY_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR TGZ DEB)
endif()

set(CPACK_PACKAGE_NAME gomoku-move)
set(CPACK_PACKAGE_VENDOR "the gomoku-move project contributors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five-in-a-row (gomoku) engine for the 20x20 board")
# Line ends stand where a .deb's description should break.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "gomoku-move picks one move of five-in-a-row on a 20x20 board by fixed\n"
  "rules, with no look-ahead and no randomness. It speaks the file protocol\n"
  "(PLOCHA.dat, tah.dat) of the older game managers; pbrain-gomoku-move\n"
  "brings it into managers of the pipe protocol, and gomoku-match plays\n"
  "games and series between engines of the file protocol. The Python module\n"
  "gomoku_move plays the same engine inside a Python program.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The values are written into CPack's own files escaped, so a regular
# expression's "\\." keeps its meaning (and CMake has no escape to warn of).
set(CPACK_VERBATIM_VARIABLES YES)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(NOT DEFINED CPACK_DEBIAN_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the gomoku-move project contributors")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Python module is built for one Python, whose ABI its file name carries:
# the .deb recommends that python3, which finds it in /usr/lib/python3/dist-packages.
if(TARGET gomoku_move)
  math(EXPR GOMOKU_PYTHON_DALSI "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${GOMOKU_PYTHON_DALSI})")
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: what dpkg-shlibdeps (dpkg-dev) finds the programs linked against;
# without it, the libraries they link as a fixed list, libcrypto's libssl3
# with the manager.
find_program(GOMOKU_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(GOMOKU_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "Packages: no dpkg-shlibdeps (dpkg-dev), so the .deb's Depends is a fixed list")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  if(TARGET gomoku-match)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libssl3")
  endif()
endif()

# The source package (cmake --build build --target package_source): the tree
# as a clone holds it, without what builds, fuzzing, git and editors leave;
# unpacked, tools/setup and tools/check work in it as in a clone.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME gomoku-move-${PROJECT_VERSION}-source)
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" gomoku_koren "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
  "^${gomoku_koren}/build[^/]*/" "^${gomoku_koren}/fuzz/corpus-work/" "^${gomoku_koren}/fuzz/findings/"
  "/\\.git/" "/\\.git$" "/node_modules/" "/__pycache__/" "\\.swp$" "~$")

# Per package: the .deb carries the licence as its copyright file, the
# .tar.gz beside bin/.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-licence.cmake)
include(CPack)
