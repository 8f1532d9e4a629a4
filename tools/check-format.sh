#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every tracked C++ source is formatted as .clang-format says and that every
# tracked source (C++, CMake, shell, Python) carries the licence's SPDX line near its top, and
# lists the others; with --fix, adds the missing SPDX lines and formats in place instead; with
# --staged, checks what is staged for the next commit of the added and changed files only (the
# pre-commit hook, tools/hooks/pre-commit).
# Usage: tools/check-format.sh [--fix|--staged]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

fix=0
staged=0
case "${1:-}" in
"") ;;
--fix) fix=1 ;;
--staged) staged=1 ;;
*)
    echo "usage: tools/check-format.sh [--fix|--staged]" >&2
    exit 2
    ;;
esac

# The files to check, NUL-separated: every tracked file, or the staged additions and changes.
listed() {
    if [ "$staged" -eq 1 ]; then
        git diff --cached --name-only --diff-filter=ACMR -z -- "$@"
    else
        git ls-files -z -- "$@"
    fi
}

# The content of a file as it will be committed (staged) or as it is now.
content() {
    if [ "$staged" -eq 1 ]; then git show ":$1"; else cat -- "$1"; fi
}

spdx="SPDX-License-Identifier: GPL-3.0-or-later"

# The comment marker of a tracked source, or nothing for a file that is not source.
commentOf() {
    case "$1" in
    *.cpp | *.h) echo "//" ;;
    *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh | *.py) echo "#" ;;
    *) if [ "$(content "$1" | head -c 2 | tr -d '\0' || true)" = "#!" ]; then echo "#"; fi ;;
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
    # Only the top is read; a long file's writer may stop early, which is no failure.
    top3="$(content "$source" | head -n 3 || true)"
    if ! grep -qxF "$comment $spdx" <<<"$top3"; then
        missing+=("$source")
    fi
done < <(listed)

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
mapfile -d '' -t sources < <(listed '*.cpp' '*.h')

unformatted=()
for source in "${sources[@]}"; do
    [ -f "$source" ] || continue # deleted, not yet committed
    if ! content "$source" | "$clang_format" --dry-run -Werror --assume-filename="$source" \
        >/dev/null 2>&1; then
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
