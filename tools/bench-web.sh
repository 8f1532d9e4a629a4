#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser page's budgets: its download compressed, the first design after opening it in
# Chromium, and a design and a lossy analysis in the page against the native program (Release,
# in-process, timed alternately). Prints the table rows of BENCHMARKS.md.
# Usage: tools/bench-web.sh [repetitions, default 5]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/install-deps.sh" test web
cmake -S "$top" --preset bench >/dev/null
cmake --build "$top/build-bench" --target tav4_command_repeat -j "${TAV4_JOBS:-$(nproc)}"
"$top/tools/web.sh" build
(cd "$top/tests/web" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
node "$top/bench/web.mjs" "$top/build-bench/bench/tav4_command_repeat" "$top/build-web" "${1:-5}"
