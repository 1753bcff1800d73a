# Run by CPack after staging the files to pack: compresses every staged manual page with
# `gzip -9n`, as Debian ships them (no name or time stamp in the header, so the bytes repeat).
# A source package stages none.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${page}: ${status}")
    endif()
endforeach()
