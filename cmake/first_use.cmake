# What a new user and a packager meet first: the example data files that `zelto --init` copies
# (installed as data, not only as documentation: a package must work without /usr/share/doc),
# the bash completion, the short README of the documentation folder, and an `uninstall` target.
# Included by CMakeLists.txt after GNUInstallDirs.

set(ZELTO_EXAMPLES_DIR "${CMAKE_INSTALL_DATADIR}/zelto/examples")
if(IS_ABSOLUTE "${ZELTO_EXAMPLES_DIR}")
    set(ZELTO_EXAMPLES_FULL_DIR "${ZELTO_EXAMPLES_DIR}")
else()
    set(ZELTO_EXAMPLES_FULL_DIR "${CMAKE_INSTALL_PREFIX}/${ZELTO_EXAMPLES_DIR}")
endif()
set(ZELTO_COMPLETIONS_DIR "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

# The program finds the examples below its own prefix, wherever it is installed; the program of
# this build tree (and only it: an installed copy never lies here) takes the sources' own.
file(REAL_PATH "${CMAKE_CURRENT_BINARY_DIR}" zelto_build_directory)
file(REAL_PATH "${PROJECT_SOURCE_DIR}/example" zelto_build_examples)
target_compile_definitions(zelto_app PUBLIC
    ZELTO_EXAMPLES_BELOW_PREFIX="${CMAKE_INSTALL_DATADIR}/zelto/examples"
    ZELTO_EXAMPLES_DIRECTORY="${ZELTO_EXAMPLES_FULL_DIR}"
    ZELTO_BUILD_DIRECTORY="${zelto_build_directory}"
    ZELTO_BUILD_EXAMPLES="${zelto_build_examples}")

# The first install rule: notes which folders the install will make (those that do not exist
# yet on the way to each destination), so that `uninstall` removes them again, and no other.
# Called after ZELTO_COLLECT_DESTINATION is set; a new destination joins the list below.
function(zelto_record_made_folders)
    set(destinations "${CMAKE_INSTALL_BINDIR}" "${ZELTO_COLLECT_DESTINATION}"
        "${CMAKE_INSTALL_MANDIR}/man1" "${CMAKE_INSTALL_DOCDIR}" "${ZELTO_EXAMPLES_DIR}"
        "${ZELTO_COMPLETIONS_DIR}")
    install(CODE "set(ZELTO_DESTINATIONS \"${destinations}\")
                  set(ZELTO_MADE_FOLDERS_FILE \"${PROJECT_BINARY_DIR}/install_folders.cmake\")")
    install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/record_made_folders.cmake)
endfunction()

function(zelto_install_first_use_files)
    install(FILES ${PROJECT_SOURCE_DIR}/example/EDITOR.ZL ${PROJECT_SOURCE_DIR}/example/SIGNTURE.ZL
                  ${PROJECT_SOURCE_DIR}/example/TAGLINES.ZL
            DESTINATION ${ZELTO_EXAMPLES_DIR})
    install(FILES ${PROJECT_SOURCE_DIR}/completion/zelto.bash
            DESTINATION ${ZELTO_COMPLETIONS_DIR} RENAME zelto)
    install(FILES ${PROJECT_SOURCE_DIR}/doc/README.installed
            DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README)
    if(PROJECT_IS_TOP_LEVEL)
        add_custom_target(uninstall
            COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
                    -DMADE_FOLDERS=${PROJECT_BINARY_DIR}/install_folders.cmake
                    -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
            COMMENT "Removing what the last install wrote"
            VERBATIM)
    endif()
endfunction()
