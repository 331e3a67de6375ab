# The floors of the code compiled with em++ (Debian's Emscripten): runtime,
# report_format, the console with the page's terminal, the report file and
# each program's core.  Included by web/CMakeLists.txt (the web edition) and
# bench/web/CMakeLists.txt (the computations timed in WebAssembly), with TOP
# set to the top of the tree.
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

file(GLOB RUNTIME_SOURCES CONFIGURE_DEPENDS ${TOP}/runtime/*.cpp)
add_library(runtime STATIC ${RUNTIME_SOURCES})
target_include_directories(runtime PUBLIC ${TOP})

file(GLOB REPORT_FORMAT_SOURCES CONFIGURE_DEPENDS ${TOP}/report_format/*.cpp)
add_library(report_format STATIC ${REPORT_FORMAT_SOURCES})
target_link_libraries(report_format PUBLIC runtime)

# The console with the page's terminal (console/terminal_web.cpp) in place of
# the POSIX one (console/terminal.cpp).
file(GLOB CONSOLE_SOURCES CONFIGURE_DEPENDS ${TOP}/console/*.cpp)
list(FILTER CONSOLE_SOURCES EXCLUDE REGEX "/console/terminal\\.cpp$")
add_library(console STATIC ${CONSOLE_SOURCES})
target_link_libraries(console PUBLIC runtime)

file(GLOB REPORT_SOURCES CONFIGURE_DEPENDS ${TOP}/report/*.cpp)
add_library(report STATIC ${REPORT_SOURCES})
target_link_libraries(report PUBLIC console runtime)

# Each program's everything but its main.
foreach(prog channel bend)
  file(GLOB ${prog}_SOURCES CONFIGURE_DEPENDS ${TOP}/${prog}/*.cpp)
  list(FILTER ${prog}_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  add_library(${prog}_core STATIC ${${prog}_SOURCES})
  target_link_libraries(${prog}_core PUBLIC report console report_format runtime)
endforeach()
