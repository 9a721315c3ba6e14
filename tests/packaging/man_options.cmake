# cmake -DPROGRAM=path -DPAGE=path -P man_options.cmake
# Compares the long options (--name) that a manual page names with those that the
# program's --help prints. Fails when either names one the other does not, or when
# either names none at all.
foreach(var PROGRAM PAGE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_options: ${var} is not set")
  endif()
endforeach()

function(long_options text out)
  # roff writes a minus as \- ; the options are the words that start with two of them.
  string(REPLACE "\\-" "-" text "${text}")
  string(REGEX MATCHALL "--[a-z][a-z0-9-]*" found "${text}")
  list(REMOVE_DUPLICATES found)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(READ "${PAGE}" page_text)
execute_process(COMMAND "${PROGRAM}" --help
  OUTPUT_VARIABLE help_text ERROR_VARIABLE help_err RESULT_VARIABLE rc TIMEOUT 20)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "man_options: ${PROGRAM} --help exited with ${rc}: ${help_err}")
endif()

long_options("${page_text}" page_opts)
long_options("${help_text}" help_opts)
if(NOT page_opts)
  message(FATAL_ERROR "man_options: ${PAGE} names no long option")
endif()
if(NOT help_opts)
  message(FATAL_ERROR "man_options: ${PROGRAM} --help names no long option")
endif()

set(only_page ${page_opts})
list(REMOVE_ITEM only_page ${help_opts})
set(only_help ${help_opts})
list(REMOVE_ITEM only_help ${page_opts})
if(only_page OR only_help)
  message(FATAL_ERROR "man_options: ${PAGE} and ${PROGRAM} --help differ\n"
    "  only in the manual page: ${only_page}\n"
    "  only in --help: ${only_help}")
endif()
message(STATUS "man_options: ${PAGE} and --help both name: ${page_opts}")
