#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every tracked C++ source is formatted as .clang-format says and that every
# tracked source (C++, CMake, shell, Python) carries the licence's SPDX line near its top, and
# lists the others; with --fix, adds the missing SPDX lines and formats in place instead.
# Usage: tools/check-format.sh [--fix]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

fix=0
case "${1:-}" in
"") ;;
--fix) fix=1 ;;
*)
    echo "usage: tools/check-format.sh [--fix]" >&2
    exit 2
    ;;
esac

spdx="SPDX-License-Identifier: GPL-3.0-or-later"

# The comment marker of a tracked source, or nothing for a file that is not source.
commentOf() {
    case "$1" in
    *.cpp | *.h) echo "//" ;;
    *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh | *.py) echo "#" ;;
    *) if [ "$(head -c 2 "$1" | tr -d '\0')" = "#!" ]; then echo "#"; fi ;; # scripts, no suffix
    esac
}

# The SPDX line counts in the first three lines: first, after a shebang, after the header.
missing=()
checked=0
while IFS= read -r -d '' source; do
    [ -f "$source" ] || continue # deleted, not yet committed
    comment="$(commentOf "$source")"
    [ -n "$comment" ] || continue
    checked=$((checked + 1))
    if ! head -n 3 "$source" | grep -qxF "$comment $spdx"; then
        missing+=("$source")
    fi
done < <(git ls-files -z)

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$fix" -eq 1 ]; then
        for source in "${missing[@]}"; do
            comment="$(commentOf "$source")"
            # Below the shebang if there is one, else the first line; mode and owner kept.
            if [ "$(head -c 2 "$source" | tr -d '\0')" = "#!" ]; then
                sed -i "1a $comment $spdx" "$source"
            else
                sed -i "1i $comment $spdx" "$source"
            fi
        done
        printf 'check-format: added the SPDX line to %s\n' "${missing[@]}"
    else
        echo "check-format: no '$spdx' line in the first three lines" \
            "(tools/check-format.sh --fix adds it):" >&2
        printf '  %s\n' "${missing[@]}" >&2
    fi
fi

clang_format="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$clang_format" ]; then
    echo "check-format: clang-format 14 is not installed (tools/install-deps.sh test)" >&2
    exit 2
fi
if ! "$clang_format" --version | grep -q 'version 14\.'; then
    echo "check-format: $("$clang_format" --version) may format differently from version 14" >&2
fi

# Tracked files only, so build folders and scratch files never count.
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')

unformatted=()
for source in "${sources[@]}"; do
    [ -f "$source" ] || continue # deleted, not yet committed
    if ! "$clang_format" --dry-run -Werror "$source" >/dev/null 2>&1; then
        unformatted+=("$source")
    fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
    if [ "$fix" -eq 1 ]; then
        "$clang_format" -i "${unformatted[@]}"
        printf 'check-format: formatted %s\n' "${unformatted[@]}"
    else
        echo "check-format: not formatted (tools/check-format.sh --fix formats them):" >&2
        printf '  %s\n' "${unformatted[@]}" >&2
    fi
fi
[ "$fix" -eq 0 ] && [ $((${#missing[@]} + ${#unformatted[@]})) -gt 0 ] && exit 1
echo "check-format: ${#sources[@]} files formatted, $checked files with the SPDX line"
