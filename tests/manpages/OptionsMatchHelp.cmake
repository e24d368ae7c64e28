# cmake -DPROGRAM=EXE -DMANPAGE=FILE -P OptionsMatchHelp.cmake
# Fails unless the OPTIONS section of the manual page and the program's --help name the same
# short and long options.

# The option names in TEXT: a dash or two and a letter, at the start of a word.
function(option_names text out)
  string(REGEX MATCHALL "[ ,|[(]--?[A-Za-z][-A-Za-z0-9]*" found " ${text}")
  set(names)
  foreach(match IN LISTS found)
    string(SUBSTRING "${match}" 1 -1 name)
    list(APPEND names "${name}")
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited with ${status}")
endif()
option_names("${help}" from_help)

file(READ ${MANPAGE} page)
string(REPLACE "\\-" "-" page "${page}")
string(REGEX MATCH "\n\\.SH OPTIONS\n.*" section "${page}")
string(REGEX REPLACE "^\n\\.SH OPTIONS\n" "" section "${section}")
string(REGEX REPLACE "\n\\.SH .*" "" section "${section}")
option_names("${section}" from_page)

if(NOT from_help STREQUAL from_page)
  message(FATAL_ERROR "The manual page's options differ from --help:\n"
                      "  --help:      ${from_help}\n  manual page: ${from_page}")
endif()
message(STATUS "Both name: ${from_help}")
