#!/usr/bin/env bash
# Builds tav4 and starts it. Value files are written to the folder it is started from.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build"
exec "$top/build/tav4" "$@"
