#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds tav4 and starts it. Value files are written to the folder it is started from.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/install-deps.sh"
cmake -S "$top" --preset default >/dev/null
cmake --build "$top/build" --target tav4
exec "$top/build/tav4" "$@"
