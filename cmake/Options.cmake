# Every build option of the project lives here.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

option(QV_BUILD_TESTS "Build the GoogleTest suites" ON)
option(QV_BUILD_BENCH "Build the Google Benchmark programs" ON)
option(QV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QV_WERROR "Treat warnings as errors" OFF)

set(QV_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2)
if(QV_WERROR)
  list(APPEND QV_WARNINGS -Werror)
endif()

# The fuzz targets (tests/fuzz) as libFuzzer programs, run by "ctest -L fuzz";
# needs clang (scripts/fuzz.sh configures such a build).
option(QV_FUZZ "Build the fuzz targets with libFuzzer and register them under the ctest label fuzz" OFF)
set(QV_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs under ctest -L fuzz")
if(QV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "QV_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++): the fuzz targets only replay files")
  else()
    # Every library the targets reach is instrumented for the fuzzer's coverage.
    # Undefined behaviour stops the run (a finding), conversions of floating
    # point numbers that do not fit included.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                        -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  endif()
endif()

# GCC's "undefined" leaves out conversions of floating point numbers that do
# not fit the integer they become: they are asked for by name.
if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Applies the project's warnings to one of our own targets (not to third-party code).
function(qv_warnings target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
endfunction()
