# Test programs built for Windows run under Wine, in a prefix of this build's own: the test run
# makes it at its start and deletes it at its end (the wine_prefix fixture, tests/windows).
set(VELLOMAR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(VELLOMAR_WINE ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELLOMAR_WINE} ${VELLOMAR_WINE_PREFIX} run)
