# The Windows setup program: `cmake --build --preset windows --target package` writes
# vellomar-VERSION-setup.exe into the build folder (NSIS, 64-bit). It installs into
# Program Files\Vellomar: bin\ with the two programs, the Qt DLLs and plugins they load and the
# C++ runtime DLLs; licenses\ with the terms of everything shipped. It adds a Start-menu entry, an
# entry in the list of installed programs with an uninstaller, and "Open with Vellomar" for the
# picture types; it runs silently with /S, and its uninstaller takes away all of it.
set(_qt ${VELLOMAR_WINDOWS_QT_PREFIX})

target_sources(Vellomar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/windows/vellomar.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/windows/vellomar.rc APPEND PROPERTY
             OBJECT_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/windows/vellomar.ico)

# The plugins Qt loads (the windows platform and the Windows style), and every DLL that the
# programs and those plugins load, found among Qt's and the C++ runtime's.
set(_dll_folders ${_qt}/bin)
foreach(_dll IN LISTS VELLOMAR_RUNTIME_DLLS)
  get_filename_component(_folder ${_dll} DIRECTORY)
  list(APPEND _dll_folders ${_folder})
endforeach()
install(CODE "
  set(PROGRAMS \"$<TARGET_FILE:Vellomar>;$<TARGET_FILE:vellomar-convert>\")
  set(PLUGINS \"platforms/qwindows.dll;styles/qwindowsvistastyle.dll\")
  set(PLUGIN_FOLDER \"${_qt}/plugins\")
  set(FOLDERS \"${_dll_folders}\")
  set(DESTINATION \"\${CMAKE_INSTALL_PREFIX}/bin\")
  set(OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(STRIP \"${CMAKE_STRIP}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/windows/InstallDlls.cmake\")
")

# The terms of what is shipped, one folder per part, each with a SOURCE file that names the Debian
# source package and version it is built from. Qt is under the LGPL, linked dynamically: its DLLs
# can be replaced.
file(STRINGS ${VELLOMAR_WINDOWS_DEPS}/prefixes.txt _prefixes)
install(FILES packaging/copyright DESTINATION licenses/Vellomar)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/licenses/Vellomar/SOURCE
     CONTENT "Built from Vellomar ${PROJECT_VERSION}'s own source.\n")
install(FILES ${CMAKE_BINARY_DIR}/licenses/Vellomar/SOURCE DESTINATION licenses/Vellomar)
foreach(_prefix IN LISTS _prefixes)
  get_filename_component(_name ${_prefix} NAME)
  string(REGEX REPLACE "-[0-9].*$" "" _name "${_name}") # less the version and the build hash
  install(DIRECTORY ${_prefix}/share/licenses/ DESTINATION licenses/${_name})
endforeach()
# The parts that come from Debian's mingw-w64 packages: folder, binary package, its copyright file.
foreach(_part "zlib;libz-mingw-w64;libz-mingw-w64"
              "gcc-runtime;gcc-mingw-w64-x86-64-posix-runtime;gcc-mingw-w64-base"
              "mingw-w64-runtime;mingw-w64-x86-64-dev;mingw-w64-common")
  list(GET _part 0 _folder)
  list(GET _part 1 _package)
  list(GET _part 2 _docs)
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${_package}
                  OUTPUT_VARIABLE _source RESULT_VARIABLE _failed)
  if(_failed OR NOT _source)
    message(FATAL_ERROR "The setup program ships ${_folder} from ${_package}, which is not installed")
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/licenses/${_folder}/SOURCE
       CONTENT "Taken from Debian's package ${_package}, built from the source package ${_source}.\n")
  install(FILES /usr/share/doc/${_docs}/copyright ${CMAKE_BINARY_DIR}/licenses/${_folder}/SOURCE
          DESTINATION licenses/${_folder})
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/SOURCES.txt.in ${CMAKE_BINARY_DIR}/SOURCES.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/SOURCES.txt DESTINATION licenses)

set(CPACK_GENERATOR NSIS)
# The values below reach CPack as written: quotes and backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME Vellomar)
set(CPACK_PACKAGE_VENDOR Vellomar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turns a picture into the image field of a VRML97 PixelTexture node")
set(CPACK_PACKAGE_FILE_NAME vellomar-${PROJECT_VERSION}-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vellomar)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Vellomar)
set(CPACK_PACKAGE_EXECUTABLES Vellomar Vellomar)
set(CPACK_STRIP_FILES ON)
# One compressed block for all files: the DLLs share much, and the setup program is 8 % smaller.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Vellomar)
set(CPACK_NSIS_PACKAGE_NAME Vellomar)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\Vellomar.exe")
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/windows/vellomar.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_LIST_DIR}/windows/vellomar.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_DEFINES "!include \"${CMAKE_CURRENT_LIST_DIR}/windows/setup.nsh\"")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro VellomarRegisterOpenWith")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro VellomarUnregisterOpenWith")
include(CPack)
