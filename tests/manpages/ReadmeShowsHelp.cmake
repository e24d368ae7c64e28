# cmake -DPROGRAM=EXE -DREADME=FILE -P ReadmeShowsHelp.cmake
# Fails unless the first code block of the README's section on the converter is, line for line,
# what the program's --help prints, but for a blank line at its end.

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited with ${status}")
endif()

file(READ ${README} readme)
string(FIND "${readme}" "\n## Command-line converter\n" section)
if(section LESS 0)
  message(FATAL_ERROR "${README} has no section \"Command-line converter\"")
endif()
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "\n```\n" open)
if(open LESS 0)
  message(FATAL_ERROR "The converter's section of ${README} has no code block")
endif()
math(EXPR first "${open} + 5")
string(SUBSTRING "${readme}" ${first} -1 readme)
string(FIND "${readme}" "```\n" close)
string(SUBSTRING "${readme}" 0 ${close} block)

# The blank line the parser prints last is left out of the README.
string(REGEX REPLACE "\n+$" "\n" help "${help}")
if(NOT block STREQUAL help)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/help.txt "${help}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/readme-block.txt "${block}")
  execute_process(COMMAND diff -u ${CMAKE_CURRENT_BINARY_DIR}/readme-block.txt ${CMAKE_CURRENT_BINARY_DIR}/help.txt)
  message(FATAL_ERROR "The README's help block differs from --help (the lines above)")
endif()
