#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of one or more groups: build (the default: building tav4),
# test (running every test and benchmark), package (making and checking the .deb), docs (the
# screenshots), web (the browser page: emscripten, node and npm, and Chromium for its tests).
# Quick when everything is there: it only asks dpkg.
# Usage: tools/install-deps.sh [build|test|package|docs|web]...
set -euo pipefail

build=(g++ cmake ninja-build qt6-base-dev qt6-svg-dev libcli11-dev libcsv-dev nlohmann-json3-dev
    libgl-dev fonts-liberation pybind11-dev python3-dev libeigen3-dev)
test=(locales-all ngspice desktop-file-utils libxml2-utils clang libclang-rt-14-dev
    clang-format libbenchmark-dev python3 librsvg2-bin bash-completion python3-numpy
    python3-pytest help2man man-db libmpfr-dev)
package=(dpkg-dev lintian help2man man-db file desktop-file-utils libxml2-utils)
docs=(xvfb imagemagick qt6ct xdotool)
# The page's build needs the build group's header-only libraries; Debian's emscripten runs its
# tools with node and Debian's node modules (node-acorn comes with it).
web=(emscripten chromium python3 libeigen3-dev libcli11-dev nlohmann-json3-dev)

[ $# -eq 0 ] && set -- build
packages=()
for group in "$@"; do
    case "$group" in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${build[@]}" "${test[@]}") ;;
    package) packages+=("${build[@]}" "${package[@]}") ;;
    docs) packages+=("${build[@]}" "${docs[@]}") ;;
    web)
        packages+=("${web[@]}")
        # A node and npm already on PATH serve (Debian's are nodejs and npm).
        command -v node >/dev/null || packages+=(nodejs)
        command -v npm >/dev/null || packages+=(npm)
        ;;
    *)
        echo "install-deps.sh: unknown group '$group' (build, test, package, docs, web)" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq >&2
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
