# Test programs built for Windows run under Wine, in a prefix of this build's own: the test run
# makes it at its start and deletes it at its end (the wine_prefix fixture, tests/windows).
set(VELLOMAR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(VELLOMAR_WINE ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh)

# The DLLs of the programs that use Qt: Qt's own and the C++ runtime that Qt's DLLs load. Wine
# finds them in the folders that wine-prefix.sh is given.
set(VELLOMAR_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}")
    find_file(path_${dll} ${dll} PATHS /usr/${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32/lib NO_CMAKE_FIND_ROOT_PATH
              NO_DEFAULT_PATH REQUIRED)
    set(path ${path_${dll}})
  endif()
  file(REAL_PATH "${path}" path)
  list(APPEND VELLOMAR_RUNTIME_DLLS ${path})
endforeach()
set(dll_folders)
foreach(dll IN LISTS VELLOMAR_RUNTIME_DLLS)
  get_filename_component(folder ${dll} DIRECTORY)
  list(APPEND dll_folders ${folder})
endforeach()
if(VELLOMAR_WINDOWS_QT_PREFIX)
  list(APPEND dll_folders ${VELLOMAR_WINDOWS_QT_PREFIX}/bin)
endif()
list(REMOVE_DUPLICATES dll_folders)
list(JOIN dll_folders ":" dll_folders)
set(VELLOMAR_WINE_DLL_FOLDERS "${dll_folders}" CACHE INTERNAL "Where Wine finds the programs' DLLs (scripts/screenshot.sh)")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env "VELLOMAR_WINE_DLL_FOLDERS=${VELLOMAR_WINE_DLL_FOLDERS}"
    ${VELLOMAR_WINE} ${VELLOMAR_WINE_PREFIX} run)
