#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of the conversions, number formats, design-file reader, coil
# descriptions and capacitor data sheets with clang into build-fuzz/ and runs each for a
# bounded time, side by side on the cores, failing on any crash, sanitizer report, broken
# property or timeout.
# Usage: tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$top/build-fuzz"

cmake -S "$top" --preset fuzz >/dev/null
cmake --build "$build" --target fuzz -j "${TAV4_JOBS:-$(nproc)}"

# The runs grow a copy of the committed seeds, which stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1"

# One target's run; a failing run shows its report, keeps its input and leaves a mark.
fuzz_one() {
    local target="$1"
    mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
    cp -r "$top/tests/fuzz/corpus/$target/." "$work/$target/corpus/"
    local options=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=4096 -print_final_stats=1
        -artifact_prefix="$work/$target/artifacts/")
    if [ "$target" = floatstr ]; then
        options+=(-max_len=11) # 10 bytes of the value and the format byte
    elif [ "$target" = designfile ]; then
        # Inputs up to one byte beyond the reader's 1 MiB limit.
        options+=(-dict="$top/tests/fuzz/designfile.dict" -max_len=1048577)
    elif [ "$target" = coildescription ] || [ "$target" = capacitorrating ]; then
        options+=(-dict="$top/tests/fuzz/descriptions.dict")
    else
        options+=(-dict="$top/tests/fuzz/text.dict")
    fi
    local log="$work/$target/log"
    if ! "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$work/$target/corpus" >"$log" 2>&1; then
        # From the first report on (a broken property, a sanitizer or libFuzzer error).
        sed -n '/fuzz property broken\|runtime error\|==ERROR\|ERROR: libFuzzer/,$p' "$log" | head -n 60 || true
        mkdir -p "$build/fuzz-artifacts"
        cp -r "$work/$target/artifacts/." "$build/fuzz-artifacts/"
        echo "fuzz_$target failed; its input is in $build/fuzz-artifacts/" >&2
        touch "$work/$target/failed"
        return
    fi
    local runs
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz_$target: $runs inputs in $seconds s, no finding"
}

# Each target runs on one core: as many at once as there are cores.
cores="${TAV4_JOBS:-$(nproc)}"
targets=(texttointeger texttoextended numbertext floatstr designfile coildescription capacitorrating)
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do
        wait -n || true
    done
    fuzz_one "$target" &
done
wait
for target in "${targets[@]}"; do
    [ ! -e "$work/$target/failed" ] || exit 1
done
