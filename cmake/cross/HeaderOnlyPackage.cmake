# A Debian header-only package for a cross build. The package's own config would put the host's
# /usr/include (and so glibc's headers) on the target compiler's path, so only the package's folder
# is copied into the build tree and used from there, as the imported target.
macro(vellomar_header_only_package package target folder header)
  set(_header_only_source /usr/include/${folder})
  set(_header_only_include ${CMAKE_BINARY_DIR}/${package}/include)
  if(EXISTS ${_header_only_source}/${header})
    file(COPY ${_header_only_source} DESTINATION ${_header_only_include})
  endif()

  include(FindPackageHandleStandardArgs)
  find_package_handle_standard_args(${package} REQUIRED_VARS _header_only_include _header_only_source)
  if(${package}_FOUND AND NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    target_include_directories(${target} INTERFACE ${_header_only_include})
  endif()
endmacro()
