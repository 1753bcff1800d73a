# Run as the first install rule, after ZELTO_DESTINATIONS (folders relative to the prefix, or
# absolute) and ZELTO_MADE_FOLDERS_FILE are set: writes into that file, one a line, every
# folder on the way to a destination that does not exist yet, DESTDIR included, as the install
# manifest names its files. `uninstall` (uninstall.cmake) removes those folders once empty.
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
list(JOIN made "\n" lines)
file(WRITE "${ZELTO_MADE_FOLDERS_FILE}" "${lines}\n")
