# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion and the manual page tav4(1), made at build time from the --help of the
# built program and of each subcommand, so that every subcommand is in both.
find_program(TAV4_BASH bash REQUIRED)

set(completion ${PROJECT_BINARY_DIR}/tav4.bash-completion)
add_custom_command(OUTPUT ${completion}
    COMMAND ${TAV4_BASH} ${PROJECT_SOURCE_DIR}/packaging/make-completion.sh $<TARGET_FILE:tav4>
        ${completion}
    DEPENDS tav4 ${PROJECT_SOURCE_DIR}/packaging/make-completion.sh VERBATIM)
add_custom_target(tav4_completion ALL DEPENDS ${completion})
# Where bash-completion looks for the completion of a command by its name.
install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME tav4)

option(TAV4_REQUIRE_MANPAGE "Fail without help2man instead of leaving out the manual page" OFF)
find_program(TAV4_HELP2MAN help2man)
set(TAV4_MANPAGE "")
if(TAV4_HELP2MAN)
    set(TAV4_MANPAGE ${PROJECT_BINARY_DIR}/tav4.1)
    # Compressed as Debian keeps manual pages: gzip -9, no name or time stamp.
    add_custom_command(OUTPUT ${TAV4_MANPAGE} ${TAV4_MANPAGE}.gz
        COMMAND ${TAV4_BASH} ${PROJECT_SOURCE_DIR}/packaging/make-manpage.sh ${TAV4_HELP2MAN}
            $<TARGET_FILE:tav4> ${PROJECT_SOURCE_DIR}/packaging/tav4.h2m ${TAV4_MANPAGE}
        COMMAND ${TAV4_GZIP} -9nkf ${TAV4_MANPAGE}
        DEPENDS tav4 ${PROJECT_SOURCE_DIR}/packaging/make-manpage.sh
            ${PROJECT_SOURCE_DIR}/packaging/tav4.h2m VERBATIM)
    add_custom_target(tav4_manpage ALL DEPENDS ${TAV4_MANPAGE}.gz)
    install(FILES ${TAV4_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
elseif(TAV4_REQUIRE_MANPAGE)
    message(FATAL_ERROR "help2man is needed for the manual page (tools/install-deps.sh package)")
else()
    message(STATUS "help2man not found: no manual page (tools/install-deps.sh package)")
endif()
