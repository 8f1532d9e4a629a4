#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted as .clang-format says; lists the others.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

clang_format="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$clang_format" ]; then
    echo "check-format: clang-format 14 is not installed (tools/install-deps.sh test)" >&2
    exit 2
fi
if ! "$clang_format" --version | grep -q 'version 14\.'; then
    echo "check-format: $("$clang_format" --version) may format differently from version 14" >&2
fi

# Tracked files only, so build folders and scratch files never count.
mapfile -t sources < <(git ls-files -- 'app/*.cpp' 'app/*.h' 'design/*.cpp' 'design/*.h' \
    'wave/*.cpp' 'wave/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
[ ${#sources[@]} -eq 0 ] && exit 0

unformatted=()
for source in "${sources[@]}"; do
    [ -f "$source" ] || continue # deleted, not yet committed
    if ! "$clang_format" --dry-run -Werror "$source" >/dev/null 2>&1; then
        unformatted+=("$source")
    fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check-format: not formatted (clang-format -i <file> formats one):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: ${#sources[@]} files formatted"
