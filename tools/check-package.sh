#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, installs it on this machine with apt-get, and checks that the
# program, its desktop entry and its icon are in place and that the installed program starts.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

"$top/tools/install-deps.sh" package
deb="$("$top/tools/package.sh")"
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Section Depends

# apt-get needs a path with a slash to take a local file.
(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" \
    apt-get install -y -qq --reinstall "./$(basename "$deb")" >/dev/null)

failed=0
check() {
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failed=1
    fi
}
desktop=/usr/share/applications/tav4.desktop
icon=/usr/share/icons/hicolor/scalable/apps/tav4.svg
check "/usr/bin/tav4 is installed" test -x /usr/bin/tav4
check "$desktop is installed" test -f "$desktop"
check "$desktop validates" desktop-file-validate "$desktop"
check "$icon is installed" test -f "$icon"
check "$icon is well-formed" xmllint --noout "$icon"

# The program has no options: it runs until closed, so timeout's 124 means it started and ran.
set +e
QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/tav4
status=$?
set -e
if [ "$status" -eq 124 ]; then
    echo "ok: /usr/bin/tav4 started and ran until stopped"
else
    echo "FAILED: /usr/bin/tav4 ended with status $status before it was stopped"
    failed=1
fi

[ "$failed" -eq 0 ] && echo "Package check passed" || echo "Package check FAILED"
exit "$failed"
