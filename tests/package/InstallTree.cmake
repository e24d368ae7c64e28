# cmake -DBUILD_DIR=DIR -DPREFIX=DIR -DDESKTOP_FILE_VALIDATE=EXE -P InstallTree.cmake
# Installs the build into PREFIX and fails unless what a desktop reads from it is sound: a desktop
# entry the validator passes without a word, which names the formats it declares, an icon in
# every drawn size besides the scalable one, and a package that brings the window's font.
set(failures)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed; build every target first")
endif()
set(share ${PREFIX}/share)

# The desktop entry: no error, warning or hint from the validator.
set(entry ${share}/applications/vellomar.desktop)
if(NOT DESKTOP_FILE_VALIDATE)
  list(APPEND failures "desktop-file-validate is missing (package desktop-file-utils)")
else()
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry} OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT said STREQUAL "")
    string(REPLACE ";" "\\;" said "${said}")
    list(APPEND failures "desktop-file-validate: ${said}")
  endif()
endif()

# The value of KEY in the desktop entry.
file(READ ${entry} entry_text)
function(entry_value key out)
  string(REGEX MATCH "\n${key}=([^\n]*)" found "${entry_text}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Its comment names every format it declares.
entry_value(Comment comment)
entry_value(MimeType types)
foreach(type_and_name "image/bmp=bitmap" "image/png=PNG" "image/jpeg=JPEG")
  string(REPLACE "=" ";" pair "${type_and_name}")
  list(GET pair 0 type)
  list(GET pair 1 name)
  string(FIND "${types}" "${type};" declared)
  string(FIND "${comment}" "${name}" named)
  if(declared GREATER_EQUAL 0 AND named LESS 0)
    list(APPEND failures "the desktop entry declares ${type} but its comment does not say ${name}")
  endif()
endforeach()

# The icon it names, scalable and in each drawn size, each PNG of the size its folder says.
entry_value(Icon icon)
if(NOT EXISTS ${share}/icons/hicolor/scalable/apps/${icon}.svg)
  list(APPEND failures "no scalable icon ${icon}.svg")
endif()
foreach(size 16 24 32 48 64 128)
  set(png ${share}/icons/hicolor/${size}x${size}/apps/${icon}.png)
  if(NOT EXISTS ${png})
    list(APPEND failures "no ${size}x${size} icon")
    continue()
  endif()
  file(READ ${png} header HEX OFFSET 16 LIMIT 8) # the IHDR chunk's width and height
  string(SUBSTRING "${header}" 0 8 width)
  string(SUBSTRING "${header}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    list(APPEND failures "the ${size}x${size} icon is ${width}x${height}")
  endif()
endforeach()

# The package: its description names the formats, and it brings the window's font.
include(${BUILD_DIR}/CPackConfig.cmake)
foreach(name bitmap PNG JPEG)
  string(FIND "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" "${name}" named)
  if(named LESS 0)
    list(APPEND failures "the package description does not say ${name}")
  endif()
endforeach()
if(NOT "${CPACK_DEBIAN_PACKAGE_DEPENDS},${CPACK_DEBIAN_PACKAGE_RECOMMENDS}" MATCHES "(^|[ ,])fonts-liberation2([ ,(]|$)")
  list(APPEND failures "the package neither depends on nor recommends fonts-liberation2, the window's font")
endif()

file(REMOVE_RECURSE ${PREFIX})
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The installed files are not what a desktop needs:\n  ${text}")
endif()
