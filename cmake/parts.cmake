# The optional parts of the build. The engine needs nothing but a C++
# compiler; the manager, the tests and the benchmarks are ON, OFF or AUTO (the
# default). AUTO builds a part when what it needs is installed; ON stops here,
# naming the package to install, when it is not. Once decided, GOMOKU_<PART>
# is ON or OFF for the rest of the configuration.
set(GOMOKU_MANAGER AUTO CACHE STRING "Build gomoku-match, the game manager (CLI11, nlohmann-json): ON, OFF or AUTO")
set(GOMOKU_TESTS AUTO CACHE STRING "Build the test suite (GoogleTest, the manager): ON, OFF or AUTO")
set(GOMOKU_BENCH AUTO CACHE STRING "Build the benchmarks (Google Benchmark): ON, OFF or AUTO")
# Fuzzing instruments the whole build, so it is a build of its own, never AUTO.
option(GOMOKU_FUZZ "Build the libFuzzer target, the whole build instrumented (clang)" OFF)

# gomoku_cast(PART FOUND NEED): decides PART from FOUND; NEED says what to install.
function(gomoku_cast cast nalezeno potreba)
  if("${${cast}}" STREQUAL "AUTO")
    set(zapnuto ${nalezeno})
  elseif(${cast})
    if(NOT nalezeno)
      message(FATAL_ERROR "${cast}=ON needs ${potreba}, or configure with -D${cast}=OFF "
                          "(tools/setup installs everything the test suite needs).")
    endif()
    set(zapnuto ON)
  else()
    set(zapnuto OFF)
  endif()
  if(zapnuto)
    set(zapnuto ON)
  else()
    set(zapnuto OFF)
  endif()
  set(${cast} ${zapnuto} PARENT_SCOPE)
  message(STATUS "${cast}: ${zapnuto}")
endfunction()

# The manager starts processes the POSIX way or the Windows way. A
# cross-build for Windows has no packages of its own for the two header-only
# libraries, so Debian's headers serve it: only their own folders are made
# visible to it (manager/CMakeLists.txt), never the whole of /usr/include.
# Windows hashes with its own BCrypt, so OpenSSL is not needed there.
set(nalezeno OFF)
if(WIN32)
  find_path(GOMOKU_CLI11_HLAVICKY CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_path(GOMOKU_JSON_HLAVICKY nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
  find_package(Threads QUIET)
  if(GOMOKU_CLI11_HLAVICKY AND GOMOKU_JSON_HLAVICKY AND Threads_FOUND)
    set(nalezeno ON)
  endif()
elseif(NOT EMSCRIPTEN)
  find_package(CLI11 QUIET)
  find_package(Threads QUIET)
  find_package(nlohmann_json QUIET)
  find_package(OpenSSL QUIET COMPONENTS Crypto)
  if(CLI11_FOUND AND Threads_FOUND AND nlohmann_json_FOUND AND OpenSSL_FOUND)
    set(nalezeno ON)
  endif()
endif()
gomoku_cast(GOMOKU_MANAGER ${nalezeno}
  "a POSIX system or Windows, CLI11, nlohmann-json and on POSIX OpenSSL's libcrypto (Debian packages libcli11-dev, nlohmann-json3-dev, libssl-dev)")

# The tests play the manager and the bridge too.
set(nalezeno OFF)
if(GOMOKU_MANAGER)
  find_package(GTest QUIET)
  set(nalezeno ${GTest_FOUND})
endif()
gomoku_cast(GOMOKU_TESTS "${nalezeno}"
  "GoogleTest (Debian packages libgtest-dev and libgmock-dev) and the manager (libcli11-dev, nlohmann-json3-dev, libssl-dev)")

set(nalezeno OFF)
find_package(benchmark QUIET)
if(benchmark_FOUND)
  set(nalezeno ON)
endif()
gomoku_cast(GOMOKU_BENCH ${nalezeno} "Google Benchmark (Debian package libbenchmark-dev)")

if(GOMOKU_FUZZ)
  set(nalezeno OFF)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
    check_cxx_source_compiles("#include <cstddef>
#include <cstdint>
extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }" GOMOKU_LIBFUZZER)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    set(nalezeno ${GOMOKU_LIBFUZZER})
  endif()
  gomoku_cast(GOMOKU_FUZZ "${nalezeno}"
    "clang with libFuzzer (Debian packages clang and libclang-rt-14-dev; configure with CXX=clang++)")
endif()

# The Python module needs the in-process entry (glibc, not Windows nor the
# browser; a fuzz build has no use for it), Debian's pybind11 and Python's
# headers; its tests need pytest.
# Debian's own python3 is the one whose packages (pybind11, numpy, pytest) the
# module and its tests are built and run with, and the one the .deb serves.
set(GOMOKU_PYTHON AUTO CACHE STRING "Build the Python module gomoku_move (pybind11): ON, OFF or AUTO")
set(nalezeno OFF)
if(NOT GOMOKU_PYTHON STREQUAL "OFF" AND NOT WIN32 AND NOT EMSCRIPTEN
   AND GOMOKU_RUNTIME STREQUAL "glibc" AND NOT GOMOKU_FUZZ)
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python of the module")
  endif()
  find_package(Python3 QUIET COMPONENTS Interpreter Development.Module)
  if(Python3_FOUND)
    find_package(pybind11 CONFIG QUIET)
  endif()
  if(Python3_FOUND AND pybind11_FOUND)
    set(nalezeno ON)
    if(GOMOKU_TESTS)
      execute_process(COMMAND ${Python3_EXECUTABLE} -c "import pytest"
        RESULT_VARIABLE GOMOKU_PYTEST OUTPUT_QUIET ERROR_QUIET)
      if(NOT GOMOKU_PYTEST EQUAL 0)
        set(nalezeno OFF)
      endif()
    endif()
  endif()
endif()
gomoku_cast(GOMOKU_PYTHON ${nalezeno}
  "pybind11 and Python's headers (Debian packages pybind11-dev, python3-dev), and for its tests pytest (python3-pytest)")
