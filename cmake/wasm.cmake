# SPDX-License-Identifier: GPL-3.0-or-later
# The page's build on Debian's emscripten: its configuration, the header-only libraries from
# Debian's packages, and the flags of the WebAssembly program.

# Debian's emscripten comes with its system libraries built (libc, libc++ with exceptions,
# compiler-rt...) in a read-only ("frozen") cache, and the page links with those: building
# them takes three minutes of processor time, which every fresh machine would spend. Where
# that cache lacks them (another packaging of emscripten), or TAV4_EM_CACHE names a folder,
# the libraries a link needs are built on first use into a cache of the user's, one per
# emscripten version, shared by every build tree and clone (emscripten locks it while it
# fills it). A flag that needs a library the frozen cache does not hold fails the link with
# "FROZEN_CACHE is set, but cache file is missing": give that flag a TAV4_EM_CACHE. Every
# emcc call reads this configuration: Debian's, with that cache.
file(STRINGS ${EMSCRIPTEN_ROOT_PATH}/emscripten-version.txt tav4_em_version LIMIT_COUNT 1)
set(TAV4_EM_CACHE "" CACHE PATH
    "Where emscripten builds and keeps its system libraries (empty: Debian's, prebuilt)")
set(tav4_em_cache ${TAV4_EM_CACHE})
if(NOT tav4_em_cache
   AND NOT EXISTS ${EMSCRIPTEN_ROOT_PATH}/cache/sysroot/lib/wasm32-emscripten/libc.a)
    if(DEFINED ENV{XDG_CACHE_HOME} AND IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
        set(tav4_em_cache $ENV{XDG_CACHE_HOME}/tav4/emscripten-${tav4_em_version})
    elseif(DEFINED ENV{HOME} AND IS_ABSOLUTE "$ENV{HOME}")
        set(tav4_em_cache $ENV{HOME}/.cache/tav4/emscripten-${tav4_em_version})
    else()
        set(tav4_em_cache ${PROJECT_BINARY_DIR}/emcache)
    endif()
endif()
if(tav4_em_cache)
    set(tav4_em_cache_lines "FROZEN_CACHE = False\nCACHE = '${tav4_em_cache}'\n")
    message(STATUS "Emscripten's system libraries: built into ${tav4_em_cache}")
else()
    set(tav4_em_cache_lines "")
endif()
set(tav4_em_config ${PROJECT_BINARY_DIR}/emscripten-config.py)
# Its JavaScript tools need Debian's node modules (acorn), which a node from elsewhere does not
# look for by itself.
file(WRITE ${tav4_em_config}
    "# Made by the build: Debian's configuration of emscripten, with the cache cmake/wasm.cmake chose.\n"
    "import os\n"
    "exec(open('${EMSCRIPTEN_ROOT_PATH}/.emscripten').read())\n"
    "${tav4_em_cache_lines}"
    "os.environ['NODE_PATH'] = os.pathsep.join(filter(None, [os.environ.get('NODE_PATH'), "
    "'/usr/share/nodejs', '/usr/lib/nodejs']))\n")
add_compile_options(--em-config ${tav4_em_config})
add_link_options(--em-config ${tav4_em_config})

# C++ exceptions as WebAssembly's own (the core's faults and refusals are exceptions); no
# fused multiply-adds, whose one rounding would change the results.
add_compile_options(-fwasm-exceptions -ffp-contract=off)
add_link_options(-fwasm-exceptions)

# The header-only libraries from Debian's packages. Eigen's package names its own folder;
# CLI11 and nlohmann-json sit in /usr/include, which also holds the host's C library headers
# (they must not stand before emscripten's), so they come through folders that hold them alone.
set(Eigen3_DIR /usr/share/eigen3/cmake CACHE PATH "Debian's Eigen package")
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(tav4_host_headers ${PROJECT_BINARY_DIR}/hostheaders)
file(MAKE_DIRECTORY ${tav4_host_headers})
foreach(name CLI nlohmann)
    if(NOT EXISTS /usr/include/${name})
        message(FATAL_ERROR "/usr/include/${name} is missing (tools/install-deps.sh build)")
    endif()
    file(CREATE_LINK /usr/include/${name} ${tav4_host_headers}/${name} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${tav4_host_headers})

# The program: tav4.js and tav4.wasm, loaded by the page (or node) and giving
# globalThis.tav4. The long double printf of the value files and limits; memory that grows
# with the largest analyses; the in-memory file system for the files of a run.
set(tav4_web_exports _tav4_run _tav4_output _tav4_output_size _tav4_errors _tav4_errors_size
    _malloc _free)
string(REPLACE ";" "," tav4_web_exports "${tav4_web_exports}")
# Every long double division and addition goes through app/longdoublemath.cpp.
# No GL, OpenAL or HTML5 libraries, which emscripten would otherwise build on first use.
set(TAV4_WEB_LINK_OPTIONS -sPRINTF_LONG_DOUBLE=1 -sALLOW_MEMORY_GROWTH=1 -Wl,--wrap=__divtf3
    -Wl,--wrap=__addtf3
    -sAUTO_NATIVE_LIBRARIES=0
    -sENVIRONMENT=web,node -sEXPORTED_FUNCTIONS=${tav4_web_exports}
    "-sEXPORTED_RUNTIME_METHODS=FS,stringToUTF8,lengthBytesUTF8"
    --pre-js ${PROJECT_SOURCE_DIR}/app/main/webnode.js
    --post-js ${PROJECT_SOURCE_DIR}/app/main/webapi.js)
