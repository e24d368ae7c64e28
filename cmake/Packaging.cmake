# The Debian package: `cmake --build --preset default --target package` writes
# vellomar_VERSION_amd64.deb into the build folder.

# Manual pages and the changelog go in compressed, as Debian's policy asks; -n keeps the
# archives the same from build to build.
set(_docs_out ${CMAKE_BINARY_DIR}/packaging)
set(_compressed)
foreach(_source man/vellomar-convert.1 man/Vellomar.1 packaging/changelog)
  get_filename_component(_name ${_source} NAME)
  set(_gz ${_docs_out}/${_name}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_docs_out}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${_source} > ${_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/${_source}
    VERBATIM)
  list(APPEND _compressed ${_gz})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${_compressed})

install(FILES ${_docs_out}/vellomar-convert.1.gz ${_docs_out}/Vellomar.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${_docs_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vellomar)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellomar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vellomar developers <vellomar@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack indents every line after the first by one space itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "bitmap, PNG and JPEG to VRML97 PixelTexture image field converter
Vellomar turns a picture (a Windows bitmap, PNG or JPEG file) into the text
of a VRML97 PixelTexture node's image field: a header line, then one
hexadecimal number per pixel. An optional mask picture supplies alpha: its
own alpha when it has one (a PNG with transparency), otherwise its
brightness. The text comes as plain text, as C string fragments or as a
complete VRML97 file that shows the texture on a box; the converter also
writes that scene as X3D.
.
The package holds the window (Vellomar) and a command-line converter
(vellomar-convert) that runs the same conversion from a shell.")
# The libraries' packages come from the binaries (dpkg-shlibdeps). Qt loads its platform plugin
# at run time, so no library names it, yet the window cannot start without one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The window's layout is drawn for the metrics of this font. Recommended rather than required:
# the window works in any font (it says so on standard error when this one is missing), and the
# converter needs none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
