# SPDX-License-Identifier: MIT
# Run by cpack twice, so that the package's modes are the same whatever the umask of whoever
# runs it: 755 for folders and programs, 644 for every other file. The install asks for those
# modes, but the umask takes from them; so does it from the files cpack itself writes.
#
# Before the package is made (CPACK_PRE_BUILD_SCRIPTS): the staged files are set to those modes.
# After (CPACK_POST_BUILD_SCRIPTS): the three members of each package's outer archive, which
# cpack takes from files it has just written, are set to 644, in place.

if(NOT DEFINED CPACK_PACKAGE_FILES)
    # Group and others get read, and execute where the owner has it or on a folder; links
    # are left alone.
    execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not set the modes of the staged files in ${CPACK_TEMPORARY_DIRECTORY}")
    endif()
    return()
endif()

# An ar archive: "!<arch>\n", then for each member a 60-byte header (name 16, date 12, owner 6,
# group 6, mode 8 in octal, size 10, "`\n") and the member, padded to an even length.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${package}" size)
    set(offset 8)
    while(offset LESS size)
        file(READ "${package}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 58 2 magic)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT magic STREQUAL "`\n" OR NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package} is not an ar archive as cpack writes them (at byte ${offset})")
        endif()
        math(EXPR mode_at "${offset} + 40")
        execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=$2 conv=notrunc status=none"
                                sh "${package}" ${mode_at}
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "could not set the mode of a member of ${package}")
        endif()
        math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
