# The windows preset's toolchain: mingw-w64 (cmake/mingw-w64-x86_64.cmake) and the libraries that
# scripts/windows-deps.sh cross-built from Debian's sources, as listed in its cache's index. Qt's
# own toolchain file takes ours in and adds what finding a cross-built Qt needs (for a build with
# the window, VELLOMAR_WITH_WINDOW).
if(DEFINED ENV{VELLOMAR_WINDOWS_DEPS})
  set(_vellomar_deps "$ENV{VELLOMAR_WINDOWS_DEPS}")
else()
  set(_vellomar_deps /var/cache/vellomar/windows)
endif()
if(NOT EXISTS "${_vellomar_deps}/prefixes.txt")
  message(FATAL_ERROR "No Windows libraries in ${_vellomar_deps}: run scripts/windows-deps.sh first")
endif()
file(STRINGS "${_vellomar_deps}/prefixes.txt" _vellomar_prefixes)
set(VELLOMAR_WINDOWS_DEPS "${_vellomar_deps}")

set(_vellomar_qt_toolchain "")
set(_vellomar_pkgconfig /usr/x86_64-w64-mingw32/lib/pkgconfig)
foreach(_prefix IN LISTS _vellomar_prefixes)
  if(EXISTS "${_prefix}/lib/cmake/Qt6/qt.toolchain.cmake")
    set(_vellomar_qt_toolchain "${_prefix}/lib/cmake/Qt6/qt.toolchain.cmake")
  endif()
  list(APPEND _vellomar_pkgconfig "${_prefix}/lib/pkgconfig")
endforeach()

# Qt only for a build with the window: the rest needs none of it.
if(_vellomar_qt_toolchain AND VELLOMAR_WITH_WINDOW)
  set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
  set(QT_HOST_PATH /usr)
  set(Qt6HostInfo_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo)
  include("${_vellomar_qt_toolchain}")
  # Where the Qt DLLs are, for the tests under Wine and the setup program.
  get_filename_component(VELLOMAR_WINDOWS_QT_PREFIX "${_vellomar_qt_toolchain}/../../../.." ABSOLUTE)
else()
  include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
endif()
# Whether a program carries the C++ runtime inside (-static) is decided per program (CMakeLists.txt).
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
list(APPEND CMAKE_FIND_ROOT_PATH ${_vellomar_prefixes})

# pkg-config reads the target's modules only, never the host's.
list(JOIN _vellomar_pkgconfig ":" _vellomar_pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} "${_vellomar_pkgconfig}")
set(ENV{PKG_CONFIG_PATH} "")
