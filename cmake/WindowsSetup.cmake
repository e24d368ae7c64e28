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

# The plugins Qt loads: the windows platform and the Windows style.
install(FILES ${_qt}/plugins/platforms/qwindows.dll DESTINATION bin/platforms)
install(FILES ${_qt}/plugins/styles/qwindowsvistastyle.dll DESTINATION bin/styles)

# Every DLL the programs and those plugins load, found among Qt's and the C++ runtime's.
set(_dll_folders ${_qt}/bin)
foreach(_dll IN LISTS VELLOMAR_RUNTIME_DLLS)
  get_filename_component(_folder ${_dll} DIRECTORY)
  list(APPEND _dll_folders ${_folder})
endforeach()
install(CODE "
  set(PROGRAMS \"$<TARGET_FILE:Vellomar>;$<TARGET_FILE:vellomar-convert>;${_qt}/plugins/platforms/qwindows.dll;${_qt}/plugins/styles/qwindowsvistastyle.dll\")
  set(FOLDERS \"${_dll_folders}\")
  set(DESTINATION \"\${CMAKE_INSTALL_PREFIX}/bin\")
  set(OBJDUMP \"${CMAKE_OBJDUMP}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/windows/InstallDlls.cmake\")
")

# The terms of what is shipped. Qt is under the LGPL, linked dynamically: its DLLs can be replaced.
file(STRINGS ${VELLOMAR_WINDOWS_DEPS}/prefixes.txt _prefixes)
install(FILES packaging/copyright DESTINATION licenses/Vellomar)
foreach(_prefix IN LISTS _prefixes)
  string(REGEX REPLACE "-[^-]*$" "" _name "${_prefix}")          # less the build hash
  get_filename_component(_name ${_name} NAME)
  install(DIRECTORY ${_prefix}/share/licenses/ DESTINATION licenses/${_name})
endforeach()
install(FILES /usr/share/doc/libz-mingw-w64/copyright DESTINATION licenses/zlib)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses/gcc-runtime)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses/mingw-w64-runtime)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/SOURCES.txt.in ${CMAKE_BINARY_DIR}/SOURCES.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/SOURCES.txt DESTINATION licenses)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Vellomar)
set(CPACK_PACKAGE_VENDOR Vellomar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turns a picture into the image field of a VRML97 PixelTexture node")
set(CPACK_PACKAGE_FILE_NAME vellomar-${PROJECT_VERSION}-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vellomar)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Vellomar)
set(CPACK_PACKAGE_EXECUTABLES Vellomar Vellomar)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Vellomar)
set(CPACK_NSIS_PACKAGE_NAME Vellomar)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\Vellomar.exe")
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/windows/vellomar.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_LIST_DIR}/windows/vellomar.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The 64-bit stub: 64-bit Windows runs it natively, and so does a 64-bit-only Wine.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "\"-XTarget amd64-unicode\"")
set(CPACK_NSIS_DEFINES "!include \"${CMAKE_CURRENT_LIST_DIR}/windows/setup.nsh\"")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro VellomarRegisterOpenWith")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro VellomarUnregisterOpenWith")
include(CPack)
