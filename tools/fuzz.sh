#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of the conversions, number formats and design-file reader with
# clang into build-fuzz/ and runs each for a bounded time, failing on any crash, sanitizer
# report, broken property or timeout. Usage: tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$top/build-fuzz"

cmake -S "$top" --preset fuzz >/dev/null
cmake --build "$build" --target fuzz

# The runs grow a copy of the committed seeds, which stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1"

for target in texttointeger texttoextended numbertext floatstr designfile; do
    mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
    cp -r "$top/tests/fuzz/corpus/$target/." "$work/$target/corpus/"
    options=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=4096 -print_final_stats=1
        -artifact_prefix="$work/$target/artifacts/")
    if [ "$target" = floatstr ]; then
        options+=(-max_len=11) # 10 bytes of the value and the format byte
    elif [ "$target" = designfile ]; then
        options+=(-dict="$top/tests/fuzz/designfile.dict")
    else
        options+=(-dict="$top/tests/fuzz/text.dict")
    fi
    log="$work/$target/log"
    if ! "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$work/$target/corpus" >"$log" 2>&1; then
        # From the first report on (a broken property, a sanitizer or libFuzzer error).
        sed -n '/fuzz property broken\|runtime error\|==ERROR\|ERROR: libFuzzer/,$p' "$log" | head -n 60 || true
        mkdir -p "$build/fuzz-artifacts"
        cp -r "$work/$target/artifacts/." "$build/fuzz-artifacts/"
        echo "fuzz_$target failed; its input is in $build/fuzz-artifacts/" >&2
        exit 1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz_$target: $runs inputs in $seconds s, no finding"
done
