# Run at install time: installs into DESTINATION the Qt plugins named in PLUGINS (paths under
# PLUGIN_FOLDER, kept in their subfolders) and every DLL that PROGRAMS and those plugins load, and
# the DLLs those load in turn, taken from FOLDERS. A DLL found in none of the folders is one of
# Windows' own. What it installs is stripped like the programs when the install strips.
#   PROGRAMS, PLUGINS, FOLDERS: lists; PLUGIN_FOLDER, DESTINATION: folders;
#   OBJDUMP, STRIP: the target's tools
# The install script runs under old policies; this file needs IN_LIST (include() scopes this).
cmake_policy(VERSION 3.25)

function(vellomar_install_binary file destination)
  file(INSTALL "${file}" DESTINATION "${destination}")
  if(CMAKE_INSTALL_DO_STRIP)
    get_filename_component(name "${file}" NAME)
    execute_process(COMMAND "${STRIP}" "${destination}/${name}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot strip ${destination}/${name}")
    endif()
  endif()
endfunction()

function(vellomar_install_dlls)
  set(available)
  foreach(folder IN LISTS FOLDERS)
    file(GLOB dlls "${folder}/*.dll")
    foreach(dll IN LISTS dlls)
      get_filename_component(name "${dll}" NAME)
      string(TOLOWER "${name}" key) # Windows matches DLL names without regard to case
      if(NOT DEFINED "path_${key}")
        set("path_${key}" "${dll}")
        list(APPEND available ${key})
      endif()
    endforeach()
  endforeach()

  set(pending ${PROGRAMS})
  foreach(plugin IN LISTS PLUGINS)
    get_filename_component(subfolder "${plugin}" DIRECTORY)
    vellomar_install_binary("${PLUGIN_FOLDER}/${plugin}" "${DESTINATION}/${subfolder}")
    list(APPEND pending "${PLUGIN_FOLDER}/${plugin}")
  endforeach()

  set(seen)
  while(pending)
    list(POP_FRONT pending file)
    execute_process(COMMAND "${OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot read the imports of ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    foreach(import IN LISTS imports)
      string(REPLACE "DLL Name: " "" name "${import}")
      string(TOLOWER "${name}" key)
      if(key IN_LIST seen OR NOT key IN_LIST available)
        continue()
      endif()
      list(APPEND seen ${key})
      list(APPEND pending "${path_${key}}")
      vellomar_install_binary("${path_${key}}" "${DESTINATION}")
    endforeach()
  endwhile()
endfunction()

vellomar_install_dlls()
