# Writes the documents that are installed beside the program: the manual page with the
# program's version and the folder of the installed examples, and the licence as Debian's
# machine-readable copyright file. Included by CMakeLists.txt at configure time and by
# install_documents.cmake at install time.

# The manual page from its template, doc/zelto.1.in: @ZELTO_VERSION@ and @ZELTO_EXAMPLES_DIR@
# are replaced.
function(zelto_write_manual_page template output version examples_directory)
    set(ZELTO_VERSION "${version}")
    set(ZELTO_EXAMPLES_DIR "${examples_directory}")
    configure_file("${template}" "${output}" @ONLY)
endfunction()

# The licence's copyright holders with the year ("2026 The ZELTO authors") and its permission
# text, from LICENSE.
function(zelto_read_licence license holders_variable permission_variable)
    file(READ "${license}" text)
    if(NOT text MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
        message(FATAL_ERROR "${license} has no line \"Copyright (c) ...\" before its text")
    endif()
    set(${holders_variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    set(${permission_variable} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# The copyright file (https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/) from
# LICENSE: its copyright line, and its permission text as the Expat licence's text, each line
# indented by a blank and each empty line written as " .".
function(zelto_write_debian_copyright license output)
    zelto_read_licence("${license}" holders permission)
    string(REPLACE "\n\n" "\n.\n" permission "${permission}")
    string(REPLACE "\n" "\n " permission "${permission}")
    file(WRITE "${output}"
         "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
         "Upstream-Name: zelto\n"
         "\n"
         "Files: *\n"
         "Copyright: ${holders}\n"
         "License: Expat\n"
         " ${permission}\n")
endfunction()
