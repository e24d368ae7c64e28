# nlohmann-json for a cross build: Debian's header-only package, whose own config would put the
# host's /usr/include on the target compiler's path. Only its nlohmann folder is copied into the
# build tree and used from there.
set(_nlohmann_json_source /usr/include/nlohmann)
set(_nlohmann_json_include ${CMAKE_BINARY_DIR}/nlohmann_json/include)
if(EXISTS ${_nlohmann_json_source}/json.hpp)
  file(COPY ${_nlohmann_json_source} DESTINATION ${_nlohmann_json_include})
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(nlohmann_json REQUIRED_VARS _nlohmann_json_include _nlohmann_json_source)
if(nlohmann_json_FOUND AND NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_nlohmann_json_include})
endif()
