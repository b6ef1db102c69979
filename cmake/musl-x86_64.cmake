# The Linux release engine, linked statically against musl (Debian's
# musl-tools). A move is one process start, and musl's start-up does far less
# than glibc's static one (no processor feature probes, no locale or tunables
# set-up). The engine needs no C++ runtime library: g++ compiles it against
# libstdc++'s headers over musl's C headers, and musl-gcc links it.
#
# Only the engine is built this way; the tests, the manager and the bridge use
# libstdc++ itself and stay in the normal (glibc) build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GOMOKU_RUNTIME musl)

find_program(GOMOKU_MUSL_GCC musl-gcc REQUIRED)
find_program(GOMOKU_GXX g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${GOMOKU_GXX})

execute_process(COMMAND ${GOMOKU_GXX} -dumpversion OUTPUT_VARIABLE gomoku_gcc_verze
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GOMOKU_GXX} -dumpmachine OUTPUT_VARIABLE gomoku_gcc_cil
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GOMOKU_GXX} -print-file-name=include OUTPUT_VARIABLE gomoku_gcc_include
                OUTPUT_STRIP_TRAILING_WHITESPACE)

# libstdc++'s headers ask __GLIBC_PREREQ, which musl does not define. RTTI is
# not needed; exceptions stay on, since the row patterns are checked by a throw
# in a constant expression (no exception is thrown at run time).
string(JOIN " " CMAKE_CXX_FLAGS_INIT
  -nostdinc "-D'__GLIBC_PREREQ(a,b)=0'"
  -isystem /usr/include/c++/${gomoku_gcc_verze}
  -isystem /usr/include/${gomoku_gcc_cil}/c++/${gomoku_gcc_verze}
  -isystem /usr/include/x86_64-linux-musl
  -isystem ${gomoku_gcc_include}
  -fno-rtti -ffunction-sections -fdata-sections)

# Each program segment is one more mapping for the kernel to set up at every
# start: code and read-only data share one, and unused sections are dropped.
string(JOIN " " CMAKE_EXE_LINKER_FLAGS_INIT -Wl,-z,noseparate-code -Wl,--gc-sections)

set(CMAKE_CXX_LINK_EXECUTABLE
  "${GOMOKU_MUSL_GCC} <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
# No libstdc++ to link: the engine uses only the C library.
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "")
set(CMAKE_CXX_IMPLICIT_LINK_LIBRARIES "")
