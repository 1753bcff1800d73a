# Run by `cmake --install` and by CPack, after CMakeLists.txt has set ZELTO_SOURCE_DIR,
# ZELTO_STAGING_DIR, ZELTO_VERSION, ZELTO_DOCDIR, ZELTO_EXAMPLESDIR and ZELTO_MANDIR: writes the manual page for the
# prefix installed into, so that it names where the examples are, and the changelog compressed
# as Debian ships it (`gzip -9n`: no name or time stamp, so the bytes repeat), then installs both.
include(${CMAKE_CURRENT_LIST_DIR}/documents.cmake)

function(zelto_full_path directory result)
    if(IS_ABSOLUTE "${directory}")
        set(${result} "${directory}" PARENT_SCOPE)
    else()
        set(${result} "${CMAKE_INSTALL_PREFIX}/${directory}" PARENT_SCOPE)
    endif()
endfunction()

zelto_full_path("${ZELTO_DOCDIR}" zelto_docdir)
zelto_full_path("${ZELTO_MANDIR}" zelto_mandir)
zelto_full_path("${ZELTO_EXAMPLESDIR}" zelto_examplesdir)
file(MAKE_DIRECTORY "${ZELTO_STAGING_DIR}")
zelto_write_manual_page("${ZELTO_SOURCE_DIR}/doc/zelto.1.in" "${ZELTO_STAGING_DIR}/zelto.1"
                        "${ZELTO_VERSION}" "${zelto_examplesdir}")
execute_process(COMMAND gzip -9n
                INPUT_FILE "${ZELTO_SOURCE_DIR}/doc/changelog"
                OUTPUT_FILE "${ZELTO_STAGING_DIR}/changelog.gz"
                RESULT_VARIABLE zelto_gzip_status)
if(NOT zelto_gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip -9n of doc/changelog failed: ${zelto_gzip_status}")
endif()
file(INSTALL "${ZELTO_STAGING_DIR}/zelto.1" DESTINATION "${zelto_mandir}/man1"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL "${ZELTO_STAGING_DIR}/changelog.gz" DESTINATION "${zelto_docdir}"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
