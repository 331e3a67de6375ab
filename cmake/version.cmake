# The version of KT-WOL, in one place for the native build, the web build and
# the scripts:
#   include(cmake/version.cmake)     sets KT_VERSION (before project())
#   cmake -P cmake/version.cmake     prints it
set(KT_VERSION 1.0.0)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${KT_VERSION}")
endif()
