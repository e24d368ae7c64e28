# CLI11 for a cross build: Debian's header-only package, its CLI folder alone.
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnlyPackage.cmake)
vellomar_header_only_package(CLI11 CLI11::CLI11 CLI CLI.hpp)
