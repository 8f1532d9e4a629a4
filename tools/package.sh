#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of tav4 (Release, in build-package) and prints the path of the .deb.
# Options go to CMake and stay in build-package's cache, for example the packager's name:
#   tools/package.sh -DTAV4_MAINTAINER="Jane Doe <jane@example.org>"
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-package"
# dpkg-shlibdeps (dpkg-dev) finds the library packages the program needs, with their versions.
"$top/tools/install-deps.sh" package

# Debian's hardening flags (stack protector, fortified functions, read-only relocations bound
# at start), as a distribution builds its packages; none of them changes floating-point code.
flags() { (cd "$top" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cmake -S "$top" --preset package -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" \
    -DCMAKE_STRIP="$top/packaging/strip.sh" \
    "$@" >/dev/null
# TAV4_JOBS caps the parallel jobs (default: one per core).
cmake --build "$build" -j "${TAV4_JOBS:-$(nproc)}" >&2
rm -f "$build"/tav4_*.deb
(cd "$build" && cpack -G DEB >&2)

debs=("$build"/tav4_*.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: no package was made" >&2; exit 1; }
echo "${debs[0]}"
