# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the wall between the core and the windows and the order of the floors (run by CTest
# as a script).
function(build target result output)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${result} ${code} PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

build(tav4_boundary_core code out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "a core source with core headers does not build:\n${out}")
endif()
build(tav4_boundary_window code out)
if(code EQUAL 0)
    message(FATAL_ERROR "a core source that includes a window header compiled")
endif()
if(NOT out MATCHES "mainwindow\\.h")
    message(FATAL_ERROR "the window probe failed for another reason:\n${out}")
endif()

file(READ ${TARGET_FILE} facts)
string(REGEX MATCH "links=[^\n]*" links "${facts}")
if(links MATCHES "Qt")
    message(FATAL_ERROR "tav4core links Qt: ${links}")
endif()
string(REGEX MATCH "automoc=[^\n]*" automoc "${facts}")
if(NOT automoc STREQUAL "automoc=OFF")
    message(FATAL_ERROR "tav4core runs moc: ${automoc}")
endif()
string(REGEX MATCH "includes=[^\n]*" includes "${facts}")
if(includes MATCHES "/ui(;|$)")
    message(FATAL_ERROR "a ui/ folder is on the core's include path: ${includes}")
endif()

# No core file includes a Qt header.
foreach(folder ${CORE_FOLDERS})
    file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${source} qt_includes REGEX "^#include <Q")
        if(qt_includes)
            message(FATAL_ERROR "${source} includes Qt: ${qt_includes}")
        endif()
    endforeach()
endforeach()
# The analysis folders in the order they build on one another: each may include the folders
# before it, never one after it, so that no two analyses lean on each other.
set(analysis_order export modes losses higherorder network parts stress coils drive)

# The floor of a folder; an include may run to the same floor or down, never up.
function(floor_of folder result)
    list(FIND analysis_order ${folder} analysis)
    if(folder STREQUAL "app")
        set(floor 0) # the ground: numbers, texts, faults, files
    elseif(folder MATCHES "^(design|wave)$")
        set(floor 1)
    elseif(NOT analysis EQUAL -1)
        math(EXPR floor "2 + ${analysis}") # export, modes, parts and the other analyses
    elseif(folder STREQUAL "cli")
        set(floor 20)
    elseif(folder MATCHES "/ui$" OR folder STREQUAL "python")
        set(floor 21) # the windows, and the Python module beside them
    elseif(folder STREQUAL "app/main")
        set(floor 22)
    else()
        set(floor -1) # a core folder outside the order
    endif()
    set(${result} ${floor} PARENT_SCOPE)
endfunction()

# Every include under `root` that climbs to a higher floor, and every include of another ui/
# folder's header from app/ui outside ProgramWindows, one text each. A header is found by its
# name in the folder that holds it.
function(wrong_includes root core_folders result)
    set(folders ${core_folders} cli python app/main)
    foreach(folder ${core_folders})
        if(IS_DIRECTORY ${root}/${folder}/ui)
            list(APPEND folders ${folder}/ui)
        endif()
    endforeach()
    foreach(folder ${folders})
        file(GLOB headers RELATIVE ${root}/${folder} ${root}/${folder}/*.h)
        foreach(header ${headers})
            set(home_${header} ${folder})
        endforeach()
    endforeach()
    set(found "")
    foreach(folder ${folders})
        floor_of(${folder} floor)
        file(GLOB sources ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
        foreach(source ${sources})
            file(STRINGS ${source} lines REGEX "^#include \"")
            foreach(line ${lines})
                string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
                if(NOT DEFINED home_${header})
                    continue()
                endif()
                set(home ${home_${header}})
                floor_of(${home} header_floor)
                if(header_floor GREATER floor)
                    list(APPEND found "${source} climbs to ${home}/${header}")
                elseif(folder STREQUAL "app/ui" AND home MATCHES "/ui$" AND NOT home STREQUAL
                       "app/ui" AND NOT source MATCHES "/programwindows\\.(h|cpp)$")
                    list(APPEND found "${source} reaches across to ${home}/${header}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    set(${result} "${found}" PARENT_SCOPE)
endfunction()

# Every core folder has its floor: a new analysis is placed in the order above.
foreach(folder ${CORE_FOLDERS})
    floor_of(${folder} floor)
    if(floor EQUAL -1)
        message(FATAL_ERROR "the core folder ${folder} is missing from analysis_order in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
endforeach()

wrong_includes(${SOURCE_DIR} "${CORE_FOLDERS}" found)
if(found)
    list(JOIN found "\n" found)
    message(FATAL_ERROR "includes against the floors:\n${found}")
endif()

# The check itself: a planted climbing include, a planted cycle of two analyses and a planted
# reach across the windows are all found.
set(planted ${BUILD_DIR}/tests/boundary/planted)
file(REMOVE_RECURSE ${planted})
file(WRITE ${planted}/app/plantedname.h "#include \"designs.h\"\n")
file(WRITE ${planted}/design/designs.h "#include \"designkinds.h\"\n")
file(WRITE ${planted}/app/designkinds.h "")
file(WRITE ${planted}/losses/lossynetwork.h "#include \"sensitivity.h\"\n")
file(WRITE ${planted}/parts/sensitivity.h "#include \"lossynetwork.h\"\n")
file(WRITE ${planted}/app/ui/plantedmenu.cpp "#include \"wavewindow.h\"\n")
file(WRITE ${planted}/wave/ui/wavewindow.h "#include \"faultreport.h\"\n")
file(WRITE ${planted}/app/ui/faultreport.h "")
file(WRITE ${planted}/app/ui/programwindows.cpp "#include \"wavewindow.h\"\n")
wrong_includes(${planted} "app;design;wave;losses;parts" found)
set(expected "${planted}/app/plantedname.h climbs to design/designs.h"
    "${planted}/losses/lossynetwork.h climbs to parts/sensitivity.h"
    "${planted}/app/ui/plantedmenu.cpp reaches across to wave/ui/wavewindow.h")
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "the floor check found \"${found}\" in the planted tree, not \"${expected}\"")
endif()
file(REMOVE_RECURSE ${planted})
message(STATUS "the core is free of windows and Qt, and every include runs down the floors")
