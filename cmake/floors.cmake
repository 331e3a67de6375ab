# The floors of the code as libraries, each linking only the floors below
# it, described once for every build: the native one (CMakeLists.txt) and
# the em++ ones (cmake/web_floors.cmake, for the web edition and the
# benchmark in WebAssembly).  Only the terminal differs: the POSIX one
# natively, the page's under Emscripten.
#   runtime            checked real arithmetic and its elementary functions,
#                      fatal stop, code page 852, number text, writing
#   report_format      the layout of every report line and section
#   console            screen, terminal, keyboard, line editor, dialogue
#   report             the report file
#   channel_compute,   a program's records, computation and report
#   bend_compute       sections: what the kit and the tests take of it
#   channel_core,      a program's dialogue (its results on the screen and
#   bend_core          in the report), on its computation, the report and
#                      the console: everything of the program but main.cpp
#   messages           the messages of plot-report and class-kit in the
#                      user's language
#   plot_model         plot-report's drawing model: a report read back, its
#                      sheets, the SVG writer (no cairo, no files)
#   solution_core      the worked solutions of the reports, on the
#                      computations and plot_model
#   kit_core           the class kit: bytes in, bytes out
# A library is built when a program or a test links it.
get_filename_component(KT_TOP ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

file(GLOB RUNTIME_SOURCES CONFIGURE_DEPENDS ${KT_TOP}/runtime/*.cpp)
add_library(runtime STATIC EXCLUDE_FROM_ALL ${RUNTIME_SOURCES})
target_include_directories(runtime PUBLIC ${KT_TOP})

file(GLOB REPORT_FORMAT_SOURCES CONFIGURE_DEPENDS ${KT_TOP}/report_format/*.cpp)
add_library(report_format STATIC EXCLUDE_FROM_ALL ${REPORT_FORMAT_SOURCES})
target_link_libraries(report_format PUBLIC runtime)

# The console with its terminal: console/terminal.cpp (POSIX) natively,
# console/terminal_web.cpp (the page's) under Emscripten.
file(GLOB CONSOLE_SOURCES CONFIGURE_DEPENDS ${KT_TOP}/console/*.cpp)
if(EMSCRIPTEN)
  list(FILTER CONSOLE_SOURCES EXCLUDE REGEX "/console/terminal\\.cpp$")
else()
  list(FILTER CONSOLE_SOURCES EXCLUDE REGEX "/console/terminal_web\\.cpp$")
endif()
add_library(console STATIC EXCLUDE_FROM_ALL ${CONSOLE_SOURCES})
target_link_libraries(console PUBLIC runtime)

file(GLOB REPORT_SOURCES CONFIGURE_DEPENDS ${KT_TOP}/report/*.cpp)
add_library(report STATIC EXCLUDE_FROM_ALL ${REPORT_SOURCES})
target_link_libraries(report PUBLIC console runtime)

# Each program: its dialogue is the files that talk to the console and the
# report (results.cpp); the rest but main.cpp is its computation.
foreach(prog channel bend)
  file(GLOB ${prog}_SOURCES CONFIGURE_DEPENDS ${KT_TOP}/${prog}/*.cpp)
  list(FILTER ${prog}_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  set(${prog}_DIALOGUE_SOURCES ${${prog}_SOURCES})
  list(FILTER ${prog}_DIALOGUE_SOURCES INCLUDE REGEX "/results\\.cpp$")
  list(FILTER ${prog}_SOURCES EXCLUDE REGEX "/results\\.cpp$")
  add_library(${prog}_compute STATIC EXCLUDE_FROM_ALL ${${prog}_SOURCES})
  target_link_libraries(${prog}_compute PUBLIC report_format runtime)
  add_library(${prog}_core STATIC EXCLUDE_FROM_ALL ${${prog}_DIALOGUE_SOURCES})
  target_link_libraries(${prog}_core PUBLIC ${prog}_compute report console report_format runtime)
endforeach()

# The messages of plot-report and class-kit in the user's language: glibc's
# gettext natively, the catalogue the page hands over under Emscripten.
if(EMSCRIPTEN)
  add_library(messages STATIC EXCLUDE_FROM_ALL ${KT_TOP}/messages/messages.cpp
              ${KT_TOP}/messages/catalogue.cpp ${KT_TOP}/messages/mo_file.cpp)
else()
  include(GNUInstallDirs)
  add_library(messages STATIC EXCLUDE_FROM_ALL ${KT_TOP}/messages/messages.cpp
              ${KT_TOP}/messages/gettext.cpp ${KT_TOP}/messages/mo_file.cpp)
  target_compile_definitions(messages PRIVATE KT_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
endif()
target_link_libraries(messages PUBLIC runtime)

# plot-report's drawing model; its command line, its cairo output and its
# output files (cli, render, output_file) are plot_core's (plot/CMakeLists.txt).
file(GLOB PLOT_MODEL_SOURCES CONFIGURE_DEPENDS ${KT_TOP}/plot/*.cpp)
list(FILTER PLOT_MODEL_SOURCES EXCLUDE REGEX "/(main|cli|render|output_file)\\.cpp$")
add_library(plot_model STATIC EXCLUDE_FROM_ALL ${PLOT_MODEL_SOURCES})
target_link_libraries(plot_model PUBLIC messages report_format runtime)

# The worked solutions: a report read back (plot_model), the computation run
# again with its trace, every step as items and their HTML and sheets.  Under
# Emscripten the typeset formulas (solution/formula_svg.cpp) stay out: the
# page has them in web/site/formulas.js, and web/formula_svg_page.cpp holds
# none.
file(GLOB SOLUTION_SOURCES CONFIGURE_DEPENDS ${KT_TOP}/solution/*.cpp)
if(EMSCRIPTEN)
  list(FILTER SOLUTION_SOURCES EXCLUDE REGEX "/formula_svg\\.cpp$")
  list(APPEND SOLUTION_SOURCES ${KT_TOP}/web/formula_svg_page.cpp)
endif()
add_library(solution_core STATIC EXCLUDE_FROM_ALL ${SOLUTION_SOURCES})
target_link_libraries(solution_core PUBLIC plot_model channel_compute bend_compute report_format messages
                      runtime)

# The class kit's core: the programs' computations and report sections, and
# plot's drawing model; its command line (kit/main.cpp) is class-kit's.
if(EXISTS ${KT_TOP}/kit)
  file(GLOB KIT_SOURCES CONFIGURE_DEPENDS ${KT_TOP}/kit/*.cpp)
  list(FILTER KIT_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  add_library(kit_core STATIC EXCLUDE_FROM_ALL ${KIT_SOURCES})
  target_link_libraries(kit_core PUBLIC plot_model channel_compute bend_compute report_format
                        runtime)
endif()
