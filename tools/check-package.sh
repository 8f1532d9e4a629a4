#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks it with lintian, installs it on this machine with apt-get,
# and checks the installed program, desktop entry, icon, copyright file, changelog, manual pages
# and bash completion, that the installed program runs a design without loading Qt and draws a
# picture, and that the installed Python module designs.
# Options go to tools/package.sh (CMake), for example -DTAV4_MAINTAINER="Name <address>".
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

"$top/tools/install-deps.sh" package
deb="$("$top/tools/package.sh" "$@")"
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Section Maintainer Depends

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

# Debian's rules: every error and warning fails, except the complaint about the placeholder
# maintainer address, which is the packager's to replace.
maintainer="$(dpkg-deb --field "$deb" Maintainer)"
report="$(lintian --pedantic --display-info --tag-display-limit 0 "$deb" 2>/dev/null || true)"
[ -n "$report" ] && sed 's/^/lintian: /' <<<"$report"
complaints=0
while IFS= read -r line; do
    tag="$(awk '{ print $3 }' <<<"$line")"
    case "$tag" in
    bogus-mail-host | bogus-mail-host-in-debian-changelog)
        if [[ "$maintainer" == *@localhost\> ]]; then
            echo "accepted: $tag: the placeholder maintainer $maintainer" \
                "(tools/package.sh -DTAV4_MAINTAINER=\"Name <address>\" sets the packager's)"
            continue
        fi
        ;;
    esac
    echo "FAILED: lintian: $line"
    complaints=1
done < <(grep -E '^[EW]: ' <<<"$report" || true)
[ "$complaints" -eq 0 ] && echo "ok: lintian reports no error and no warning to fix"
[ "$complaints" -eq 0 ] || failed=1

# apt-get needs a path with a slash to take a local file.
(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" \
    apt-get install -y -qq --reinstall "./$(basename "$deb")" >/dev/null)

desktop=/usr/share/applications/tav4.desktop
icon=/usr/share/icons/hicolor/scalable/apps/tav4.svg
doc=/usr/share/doc/tav4
check "/usr/bin/tav4 is installed" test -x /usr/bin/tav4
check "$desktop is installed" test -f "$desktop"
check "$desktop validates" desktop-file-validate "$desktop"
check "$icon is installed" test -f "$icon"
check "$icon is well-formed" xmllint --noout "$icon"
check "$doc/copyright is in the machine-readable format" grep -qx \
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
check "$doc/copyright names the licence GPL-3+" grep -qx 'License: GPL-3+' "$doc/copyright"
check "$doc/changelog.gz has the entry of this version" \
    bash -c "zcat $doc/changelog.gz | head -n 1 | grep -qF \"tav4 ($(dpkg-deb --field "$deb" Version))\""

# man finds the pages by name (the program's and one per subcommand, the same list as the
# program's own help gives); each renders without a formatter warning.
check "man tav4 and man tav4-coil-secondary show their pages" bash -c \
    'MANWIDTH=80 man tav4 2>/dev/null | grep -q "^SEE ALSO" &&
     MANWIDTH=80 man tav4-coil-secondary 2>/dev/null | grep -q "^ *tav4 coil secondary \[OPTIONS\]"'
check "every manual page of the package renders without a warning, one per subcommand" bash -c \
    'for page in $(dpkg -L tav4 | grep "^/usr/share/man/man1/tav4.*\.1\.gz$"); do
         [ -z "$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" ] || exit 1
     done
     for sub in $(/usr/bin/tav4 --help | sed -n "/^Subcommands:/,/^\$/s/^  \([a-z]*\) .*/\1/p"); do
         man -w "tav4-$sub" >/dev/null 2>&1 || exit 1
     done'
# Each page names its chapter of the guide where the package installs it.
check "man tav4-losses names its chapter of the guide, $doc/guide/losses.md" bash -c \
    "MANWIDTH=200 man tav4-losses 2>/dev/null | grep -qF '$doc/guide/losses.md' &&
     test -f '$doc/guide/losses.md' && test -f '$doc/losses.png'"
# bash-completion loads the completion on first use of the command's name, as in a terminal.
check "bash-completion completes 'tav4 de' and 'tav4 design --L'" bash --norc -c '
    source /usr/share/bash-completion/bash_completion
    __load_completion tav4 && complete -p tav4 | grep -q "_tav4" || exit 1
    offered() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        _tav4 tav4 "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"; echo "${COMPREPLY[*]}"; }
    [ "$(offered tav4 de)" = design ] && [ "$(offered tav4 design --L)" = --L2 ]'

version="$(dpkg-deb --field "$deb" Version)"
check "tav4 --version says $version" bash -c "[ \"\$(/usr/bin/tav4 --version | head -n 1)\" = 'tav4 $version' ]"
# A design in a scratch folder, with no display: its report and its value file.
scratch="$(mktemp -d)"
check "tav4 design lowpass reports the design and writes vond4.val" bash -c \
    "cd '$scratch' && env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/tav4 design lowpass |
     grep -qx 'Values saved as vond4.val' && grep -q '^L1 ' vond4.val"
# A subcommand loads no Qt library; a picture opens the library in /usr/libexec/tav4.
check "tav4 design lowpass loads no Qt library" bash -c \
    "cd '$scratch' && LD_DEBUG=libs /usr/bin/tav4 design lowpass --no-value-file 2>&1 >/dev/null |
     grep -q 'calling init: .*libstdc++' && ! LD_DEBUG=libs /usr/bin/tav4 design lowpass \
     --no-value-file 2>&1 >/dev/null | grep -q libQt6"
check "tav4 design lowpass --png draws the plot with no display" bash -c \
    "cd '$scratch' && env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/tav4 design lowpass --png p.png \
     >/dev/null && file p.png | grep -q 'PNG image data, 482 x 281'"
# The module is Debian's python3's: /usr/bin/python3, whatever else is on PATH.
check "python3 imports tav4 and designs C2 = 3.6e-10" bash -c \
    "cd '$scratch' && [ \"\$(/usr/bin/python3 -c 'import tav4; print(tav4.design(\"lowpass\")[\"values\"][\"C2\"])')\" = 3.6e-10 ]"
rm -rf "$scratch"

# Without arguments the program opens its windows and runs until closed, so timeout's 124
# means it started and ran.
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
