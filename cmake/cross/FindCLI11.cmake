# CLI11 for a cross build: Debian's header-only package, whose own config would put the host's
# /usr/include (and so glibc's headers) on the target compiler's path. Only its CLI folder is
# copied into the build tree and used from there.
set(_cli11_source /usr/include/CLI)
set(_cli11_include ${CMAKE_BINARY_DIR}/cli11/include)
if(EXISTS ${_cli11_source}/CLI.hpp)
  file(COPY ${_cli11_source} DESTINATION ${_cli11_include})
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CLI11 REQUIRED_VARS _cli11_include _cli11_source)
if(CLI11_FOUND AND NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 INTERFACE ${_cli11_include})
endif()
