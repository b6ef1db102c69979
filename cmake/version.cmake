# The one version number, from project(), for the programs: #include "verze.h"
# gives GOMOKU_VERZE. Link the target gomoku_verze to get the header.
configure_file(${CMAKE_CURRENT_LIST_DIR}/verze.h.in ${PROJECT_BINARY_DIR}/verze/verze.h @ONLY)
add_library(gomoku_verze INTERFACE)
target_include_directories(gomoku_verze INTERFACE ${PROJECT_BINARY_DIR}/verze)
