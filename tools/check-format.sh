#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted as .clang-format says and lists the
# others; with --fix, formats them in place instead.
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
[ ${#sources[@]} -eq 0 ] && exit 0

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
        exit 0
    fi
    echo "check-format: not formatted (tools/check-format.sh --fix formats them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: ${#sources[@]} files formatted"
