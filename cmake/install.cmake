# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules: the program, its desktop entry, icon, copyright file, changelog, guide, manual
# pages and bash completion, plus the Debian package.
include(GNUInstallDirs)

# The packager's name and address, in the Maintainer field and the changelog's signature.
set(TAV4_MAINTAINER "tav4 developers <tav4@localhost>" CACHE STRING
    "Maintainer of the package: Name <address>")

install(TARGETS tav4 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window program and the picture library, which only the tav4 command starts and opens.
install(TARGETS tav4-windows tav4pictures RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tav4
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tav4)
# The Python module, where Debian's python3 looks for modules that packages install.
if(TAV4_PYTHON)
    install(TARGETS tav4python LIBRARY DESTINATION ${TAV4_PYTHON_DIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tav4.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tav4.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The guide, its chapters in guide/ and their pictures beside it, as in docs/ of the source, so
# that its links hold; the manual pages name the chapters where they are installed.
file(GLOB tav4_guide CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide/*.md)
file(GLOB tav4_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${tav4_guide} DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide)
install(FILES ${tav4_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(TAV4_GUIDE_DIR ${CMAKE_INSTALL_FULL_DOCDIR}/guide)

# The changelog in Debian's format, its newest entry for this version, compressed as Debian
# keeps it (gzip -9, no name or time stamp, so that the package builds reproducibly).
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^tav4 \\(([^)]+)\\) " OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.in has no entry for ${PROJECT_VERSION} at the top")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog @ONLY)
find_program(TAV4_GZIP gzip REQUIRED)
add_custom_command(OUTPUT changelog.gz
    COMMAND ${TAV4_GZIP} -9nkf changelog
    DEPENDS ${PROJECT_BINARY_DIR}/changelog VERBATIM)
add_custom_target(tav4_changelog ALL DEPENDS changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(${PROJECT_SOURCE_DIR}/cmake/helpdocs.cmake)

# Installs into a scratch folder and validates what landed there; skipped when the
# validators are missing.
set(tav4_python_check "")
if(TAV4_PYTHON)
    set(tav4_python_check -DPYTHON=${Python_EXECUTABLE} -DPYTHON_DIR=${TAV4_PYTHON_DIR})
endif()
add_test(NAME install_check
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DMANPAGES=${TAV4_MANPAGES}
        ${tav4_python_check}
        -DSTAGE_DIR=${PROJECT_BINARY_DIR}/install-check
        -P ${PROJECT_SOURCE_DIR}/cmake/check-install.cmake)
set_tests_properties(install_check PROPERTIES LABELS packaging
    SKIP_REGULAR_EXPRESSION "install check skipped")

include(${PROJECT_SOURCE_DIR}/cmake/package.cmake)
