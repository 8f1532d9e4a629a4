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

# The comment marker of a tracked source in $comment, empty for a file that is not source;
# $1 is the source, $2 its first line.
commentOf() {
    comment=""
    case "$1" in
    *.cpp | *.h) comment="//" ;;
    *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh | *.py) comment="#" ;;
    *) [[ $2 == "#!"* ]] && comment="#" ;;
    esac
    return 0
}

# The first three lines of a file as it will be committed, in $top3: read in the shell itself
# from a file on disk, so that checking the tree starts no process per file. A NUL ends a line
# early, which no source has.
firstLines() {
    top3=""
    local line i
    if [ "$staged" -eq 1 ]; then
        top3="$(content "$1" | head -n 3 | tr -d '\0' || true)"$'\n'
        return 0
    fi
    for i in 1 2 3; do
        IFS= read -r line || [ -n "$line" ] || break
        top3+="$line"$'\n'
    done <"$1"
    return 0
}

# The SPDX line counts in the first three lines: first, after a shebang, after the header.
missing=()
checked=0
while IFS= read -r -d '' source; do
    [ -f "$source" ] || continue # deleted, not yet committed
    firstLines "$source"
    commentOf "$source" "${top3%%$'\n'*}"
    [ -n "$comment" ] || continue
    checked=$((checked + 1))
    if [[ $'\n'$top3 != *$'\n'"$comment $spdx"$'\n'* ]]; then
        missing+=("$source")
    fi
done < <(listed)

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$fix" -eq 1 ]; then
        for source in "${missing[@]}"; do
            firstLines "$source"
            commentOf "$source" "${top3%%$'\n'*}"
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
if [ "$staged" -eq 1 ]; then
    for source in "${sources[@]}"; do
        [ -f "$source" ] || continue # deleted, not yet committed
        if ! content "$source" | "$clang_format" --dry-run -Werror --assume-filename="$source" \
            >/dev/null 2>&1; then
            unformatted+=("$source")
        fi
    done
else
    # The files on disk in batches, side by side on the cores; each violation is reported as
    # "FILE:LINE:COLUMN: error: code should be clang-formatted".
    present=()
    for source in "${sources[@]}"; do
        [ -f "$source" ] && present+=("$source") # else deleted, not yet committed
    done
    if [ ${#present[@]} -gt 0 ]; then
        status=0
        report="$(printf '%s\0' "${present[@]}" |
            xargs -0 -n 32 -P "$(nproc)" "$clang_format" --dry-run -Werror 2>&1 >/dev/null)" ||
            status=$?
        mapfile -t unformatted < <(sed -n \
            's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
            <<<"$report" | sort -u)
        if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
            echo "check-format: $clang_format failed:" >&2
            echo "$report" >&2
            exit 2
        fi
    fi
fi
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
