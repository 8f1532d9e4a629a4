# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion and the manual pages, tav4(1) and one per subcommand, made at build time
# from the --help of the built program and of each subcommand, so that every subcommand is in
# both.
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

option(TAV4_REQUIRE_MANPAGE "Fail without help2man instead of leaving out the manual pages" OFF)
find_program(TAV4_HELP2MAN help2man)
set(TAV4_MANPAGES "")
if(TAV4_HELP2MAN)
    # One page for the program and one per subcommand, in man/ of the build: the list of
    # subcommands is the program's own, so the pages are known only once it is built.
    set(TAV4_MANPAGES ${PROJECT_BINARY_DIR}/man)
    file(GLOB tav4_man_includes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/man/*.h2m)
    add_custom_command(OUTPUT ${TAV4_MANPAGES}/pages
        COMMAND ${TAV4_BASH} ${PROJECT_SOURCE_DIR}/packaging/make-manpage.sh ${TAV4_HELP2MAN}
            ${TAV4_GZIP} $<TARGET_FILE:tav4> ${PROJECT_SOURCE_DIR}/packaging/man ${TAV4_MANPAGES}
            ${TAV4_GUIDE_DIR}
        DEPENDS tav4 ${PROJECT_SOURCE_DIR}/packaging/make-manpage.sh ${tav4_man_includes}
        VERBATIM)
    add_custom_target(tav4_manpages ALL DEPENDS ${TAV4_MANPAGES}/pages)
    install(DIRECTORY ${TAV4_MANPAGES}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        FILES_MATCHING PATTERN "*.1.gz")
elseif(TAV4_REQUIRE_MANPAGE)
    message(FATAL_ERROR "help2man is needed for the manual pages (tools/install-deps.sh package)")
else()
    message(STATUS "help2man not found: no manual pages (tools/install-deps.sh package)")
endif()
