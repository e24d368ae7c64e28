# nlohmann-json for a cross build: Debian's header-only package, its nlohmann folder alone.
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnlyPackage.cmake)
vellomar_header_only_package(nlohmann_json nlohmann_json::nlohmann_json nlohmann json.hpp)
