#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of tav4 (Release, in build-package) and prints the path of the .deb.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-package"
# dpkg-shlibdeps (dpkg-dev) finds the library packages the program needs, with their versions.
"$top/tools/install-deps.sh" package

cmake -S "$top" --preset package >/dev/null
cmake --build "$build" --target tav4 -j "$(nproc)" >&2
rm -f "$build"/tav4_*.deb
(cd "$build" && cpack -G DEB >&2)

debs=("$build"/tav4_*.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: no package was made" >&2; exit 1; }
echo "${debs[0]}"
