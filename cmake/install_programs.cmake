# Run by `cmake --install` and by CPack, after CMakeLists.txt has set ZELTO_OBJCOPY and
# ZELTO_INSTALLED_PROGRAMS (paths below the prefix): takes the .comment section, which names the
# compiler, out of each installed program. Stripping (`--strip`, and CPack's) leaves it in.
foreach(program IN LISTS ZELTO_INSTALLED_PROGRAMS)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
        set(installed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${program}")
    else()
        set(installed "${CMAKE_INSTALL_PREFIX}/${program}")
    endif()
    if(NOT ZELTO_OBJCOPY)
        message(FATAL_ERROR "No objcopy was found to take the .comment section out of ${installed}")
    endif()
    execute_process(COMMAND "${ZELTO_OBJCOPY}" --remove-section=.comment "${installed}"
                    RESULT_VARIABLE zelto_objcopy_status)
    if(NOT zelto_objcopy_status EQUAL 0)
        message(FATAL_ERROR "objcopy --remove-section=.comment ${installed} failed: "
                            "${zelto_objcopy_status}")
    endif()
endforeach()
