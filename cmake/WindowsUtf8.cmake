# On Windows the program's 8-bit strings (its arguments, and the file names it hands to fopen)
# are in the active code page; its manifest makes that UTF-8, as on Linux, so any file name works.
# Needs Windows 10 version 1903 or later; older versions ignore the setting.
if(WIN32)
  enable_language(RC)
endif()

function(vellomar_use_utf8_code_page target)
  if(NOT WIN32)
    return()
  endif()
  set(VELLOMAR_UTF8_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/utf8.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/utf8-manifest.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${VELLOMAR_UTF8_MANIFEST})
endfunction()
