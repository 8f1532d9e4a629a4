#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds tav4 and runs every test: the format check, the suite as built for use, the browser
# page's build against it and the page in Chromium, the suite once more under AddressSanitizer
# and UndefinedBehaviorSanitizer (all but the comparisons with the circuit simulator), failing
# on any report, and each fuzz target briefly.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/install-deps.sh" test
"$top/tools/check-format.sh"
# TAV4_JOBS caps the parallel jobs (default: one per core).
jobs="${TAV4_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen

cmake -S "$top" --preset default >/dev/null
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
# The simulator cross-check's figures: the worst deviation per design and mode.
grep -h "QINFO  : TestSpice" "$top/build/Testing/Temporary/LastTest.log" || true

# The browser page: its build (the core and the command line in WebAssembly), the command
# line there against the native program, and the page in Chromium.
"$top/tools/web.sh" build
(cd "$top/tests/web" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
node --test "$top/tests/web/native.test.mjs" "$top/tests/web/page.test.mjs"

cmake -S "$top" --preset asan >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"
"$top/tools/fuzz.sh" 6
