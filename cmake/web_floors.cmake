# The floors of the code compiled with em++ (Debian's Emscripten): the
# compiler's settings, then the floors of cmake/floors.cmake.  Included by
# web/CMakeLists.txt (the web edition) and bench/web/CMakeLists.txt (the
# computations timed in WebAssembly), with TOP set to the top of the tree.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The web edition is built with em++: configure it with emcmake cmake")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

# The same rules as natively: every operation in the order written, no fused
# multiply-adds (the numbers are read and written by integer arithmetic
# alone: runtime/exact_decimal.h chooses that path under Emscripten).
# Identical failure calls stay apart, so that each failing place keeps its
# own location.
add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off
                    "SHELL:-mllvm -enable-tail-merge=false")

# The version of the programs, the native build's.
include(${TOP}/cmake/version.cmake)
add_compile_definitions(KT_VERSION="${KT_VERSION}")

# The floors themselves, as the native build has them; the console takes
# the page's terminal there.
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)
