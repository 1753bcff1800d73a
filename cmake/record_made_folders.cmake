# Run as the first install rule, after ZELTO_DESTINATIONS (folders relative to the prefix, or
# absolute) and ZELTO_MADE_FOLDERS_FILE are set: writes that file as a CMake script that sets
# ZELTO_INSTALL_DESTDIR to the DESTDIR of this install (the install manifest names its files
# without it) and ZELTO_MADE_FOLDERS to every folder on the way to a destination that does not
# exist yet, DESTDIR included. `uninstall` (uninstall.cmake) removes those folders once empty.
set(made "")
foreach(destination IN LISTS ZELTO_DESTINATIONS)
    if(NOT IS_ABSOLUTE "${destination}")
        set(destination "${CMAKE_INSTALL_PREFIX}/${destination}")
    endif()
    set(folder "$ENV{DESTDIR}${destination}")
    cmake_path(NORMAL_PATH folder)
    string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
    while(NOT EXISTS "${folder}" AND NOT folder STREQUAL "/" AND NOT folder STREQUAL "")
        list(APPEND made "${folder}")
        cmake_path(GET folder PARENT_PATH folder)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
file(WRITE "${ZELTO_MADE_FOLDERS_FILE}"
     "set(ZELTO_INSTALL_DESTDIR [==[$ENV{DESTDIR}]==])\n"
     "set(ZELTO_MADE_FOLDERS [==[${made}]==])\n")
