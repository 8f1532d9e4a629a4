# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules: the program, its desktop entry and its icon, plus the Debian package.
include(GNUInstallDirs)

install(TARGETS tav4 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tav4.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tav4.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Installs into a scratch folder and validates what landed there; skipped when the
# validators are missing.
add_test(NAME install_check
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
        -DSTAGE_DIR=${PROJECT_BINARY_DIR}/install-check
        -P ${PROJECT_SOURCE_DIR}/cmake/check-install.cmake)
set_tests_properties(install_check PROPERTIES LABELS packaging
    SKIP_REGULAR_EXPRESSION "install check skipped")

include(${PROJECT_SOURCE_DIR}/cmake/package.cmake)
