# SPDX-License-Identifier: GPL-3.0-or-later
# Debian package of the installed files: cpack -G DEB in a build folder (tools/package.sh).
set(CPACK_PACKAGE_NAME tav4)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "tav4 developers")
set(CPACK_PACKAGE_CONTACT "${TAV4_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "design of multiple resonance networks and resonant transformers")
# Kept in lines of under 80 characters, as the package description shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "tav4 designs lossless multiple resonance networks, in which the energy"
    "stored in the input capacitor or inductor is transferred completely to the"
    "output capacitance after a whole number of half cycles, as in a resonant"
    "(Tesla-type) transformer. It computes the element values, frequencies,"
    "gain and waveforms of four 4th-order topologies and of the three-coil"
    "magnifier and the 6th- and 8th-order ladders, saves the element values and"
    "plots the waveforms. It analyses the modes, the real parts' tolerances, lossy"
    "coils and quench, the coils as wound, the stress on each part and the burst"
    "of a bridge-driven primary, in its windows, on the command line and from"
    "Python.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The platform plugins (offscreen, xcb, wayland) are not shared-library dependencies of the
# program, and the window fonts fall back to Liberation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
# The Python module is built for one version of the interpreter, and its waveforms are NumPy
# arrays.
if(TAV4_PYTHON)
    math(EXPR tav4_python_next "${Python_VERSION_MINOR} + 1")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        ", python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}~)"
        ", python3 (<< ${Python_VERSION_MAJOR}.${tav4_python_next}), python3-numpy")
endif()
find_program(TAV4_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TAV4_DPKG_SHLIBDEPS)
    # Adds the Qt, C++ and C libraries with the versions the program was linked against.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        ", libqt6widgets6, libqt6svg6, libqt6gui6, libqt6core6, libcsv3, libstdc++6, libc6")
endif()

include(CPack)
