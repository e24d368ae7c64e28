# cmake -DGROFF=EXE -DMANPAGE=FILE -DSOURCES=FILE;... -P ListsLoaderMessages.cmake
# Fails unless the manual page, as a reader sees it printed, names every message the loader's
# sources raise, each with the full stop it is shown with, and nowhere ends a sentence twice.

# The loader's messages: the texts its errors are constructed with. A text ending in a space is
# followed by a file name.
set(messages)
foreach(source IN LISTS SOURCES)
  file(READ ${source} code)
  string(REGEX MATCHALL "(ELoadError|EUnsupportedGraphic)\\(\"[^\"]+\"" found "${code}")
  foreach(match IN LISTS found)
    string(REGEX REPLACE "^[A-Za-z]+\\(\"(.*)\"$" "\\1" message "${match}")
    list(APPEND messages "${message}")
  endforeach()
endforeach()
list(LENGTH messages count)
if(count LESS 3)
  message(FATAL_ERROR "Found only ${count} loader messages in ${SOURCES}; has the loader's error class moved?")
endif()

# Printed without hyphenation on long lines, then every run of white space as one space.
execute_process(COMMAND ${GROFF} -man -Tascii -rHY=0 -rLL=250n -P-cbou ${MANPAGE}
                OUTPUT_VARIABLE page RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GROFF} could not print ${MANPAGE}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " page "${page}")

set(missing)
foreach(message IN LISTS messages)
  string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" pattern "${message}")
  if(message MATCHES " $")
    string(APPEND pattern "[A-Z]+\\.") # the name as the page writes it: NAME.
  else()
    string(APPEND pattern "\\.")
  endif()
  if(NOT page MATCHES "${pattern}")
    list(APPEND missing "${message}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${MANPAGE} does not list these loader messages, each with its full stop: ${missing}")
endif()

if(page MATCHES "[^.]\\.\\.[^.]")
  string(REGEX MATCH ".?.?.?.?.?.?.?.?.?.?.?.?.?.?.?.?.?.?.?.?[^.]\\.\\.[^.]" where "${page}")
  message(FATAL_ERROR "${MANPAGE} ends a sentence with two full stops: ...${where}")
endif()
message(STATUS "${MANPAGE} lists: ${messages}")
