# SPDX-License-Identifier: MIT
# Run by the install: makes the manual page with the folders of this install, whatever its
# prefix (cmake --install --prefix, or cpack's /usr), and installs it compressed the
# reproducible way. Given manual_in, manual_work, gzip, PROJECT_VERSION, VELKRIN_RELEASE_DATE,
# and the install folders program_dir, doc_dir and man_dir as GNUInstallDirs gives them.

foreach(dir program_dir doc_dir man_dir)
    if(IS_ABSOLUTE "${${dir}}")
        set(full_${dir} "${${dir}}")
    else()
        set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()
# The names the page itself uses.
set(VELKRIN_FULL_PROGRAM_DIR "${full_program_dir}")
set(CMAKE_INSTALL_FULL_DOCDIR "${full_doc_dir}")
configure_file("${manual_in}" "${manual_work}/velkrin.1" @ONLY)
execute_process(COMMAND "${gzip}" -9n -c "${manual_work}/velkrin.1" OUTPUT_FILE "${manual_work}/velkrin.1.gz"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip could not compress the manual page: ${failed}")
endif()
file(INSTALL DESTINATION "${full_man_dir}/man1" TYPE FILE FILES "${manual_work}/velkrin.1.gz")
