# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build in BUILD_DIR into STAGE_DIR and checks the installed program, desktop
# entry, icon, copyright file, changelog, guide, bash completion and (MANPAGES given) manual
# pages. Run with cmake -P; says "install check skipped" when a validator is missing.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(XMLLINT xmllint)
if(NOT DESKTOP_FILE_VALIDATE OR NOT XMLLINT)
    message(FATAL_ERROR "install check skipped: desktop-file-validate and xmllint are needed "
        "(tools/install-deps.sh test)")
endif()

file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(program ${STAGE_DIR}/bin/tav4)
set(desktop ${STAGE_DIR}/share/applications/tav4.desktop)
set(icon ${STAGE_DIR}/share/icons/hicolor/scalable/apps/tav4.svg)
set(copyright ${STAGE_DIR}/share/doc/tav4/copyright)
set(changelog ${STAGE_DIR}/share/doc/tav4/changelog.gz)
# The guide, with the pictures its chapters show beside its folder.
set(guide ${STAGE_DIR}/share/doc/tav4/guide/index.md ${STAGE_DIR}/share/doc/tav4/mainwindow.png)
set(completion ${STAGE_DIR}/share/bash-completion/completions/tav4)
set(helpers ${STAGE_DIR}/libexec/tav4)
set(installed ${program} ${desktop} ${icon} ${copyright} ${changelog} ${guide} ${completion}
    ${helpers}/tav4-windows ${helpers}/tav4-pictures.so)
# The manual pages (MANPAGES, the folder they are made in, when help2man made them): every
# page of its list, and no other.
if(MANPAGES)
    file(STRINGS ${MANPAGES}/pages pages)
    set(expected "")
    foreach(page ${pages})
        list(APPEND expected ${page}.1.gz)
    endforeach()
    file(GLOB landed RELATIVE ${STAGE_DIR}/share/man/man1 ${STAGE_DIR}/share/man/man1/*)
    list(SORT expected)
    list(SORT landed)
    if(NOT landed STREQUAL expected)
        message(FATAL_ERROR "manual pages installed: ${landed}\nexpected: ${expected}")
    endif()
endif()
foreach(path ${installed})
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

# The installed command finds its picture library from its own path, in ../libexec/tav4.
file(REMOVE ${STAGE_DIR}/plot.png)
execute_process(COMMAND ${program} design lowpass --no-value-file --png ${STAGE_DIR}/plot.png
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS ${STAGE_DIR}/plot.png)
    message(FATAL_ERROR "the installed tav4 draws no picture: ${result}\n${output}")
endif()

# The installed Python module imports and designs (PYTHON given when the build made it).
if(PYTHON)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${STAGE_DIR}/${PYTHON_DIR}
            ${PYTHON} -c "import tav4; print(tav4.design('lowpass')['values']['C2'])"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT output STREQUAL "3.6e-10\n")
        message(FATAL_ERROR "the installed Python module does not design: ${output}")
    endif()
endif()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop entry does not validate:\n${output}")
endif()

# The menu starts the program by name and finds the icon by name.
file(STRINGS ${desktop} entries REGEX "^(Exec|Icon|Terminal)=")
if(NOT entries STREQUAL "Exec=tav4;Icon=tav4;Terminal=false")
    message(FATAL_ERROR "desktop entry does not start tav4 with its icon: ${entries}")
endif()

execute_process(COMMAND ${XMLLINT} --noout ${icon} RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "icon is not well-formed XML:\n${output}")
endif()
file(READ ${icon} svg)
if(NOT svg MATCHES "<svg[^>]+viewBox=")
    message(FATAL_ERROR "icon is not a scalable SVG image")
endif()

# Debian's machine-readable copyright format, naming the licence of every file.
file(STRINGS ${copyright} fields REGEX "^(Format|License): ")
if(NOT fields STREQUAL
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/;License: GPL-3+;License: GPL-3+")
    message(FATAL_ERROR "copyright file is not machine-readable GPL-3+: ${fields}")
endif()
