#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds tav4 for speed (Release, in build-bench) and runs every benchmark in one run, five
# repetitions interleaved at random. The figures with their ratios go to build-bench/figures.md,
# every result to build-bench/benchmarks.json. Arguments are passed on to the benchmark
# program, e.g. --benchmark_filter=Paint.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/install-deps.sh" test
export QT_QPA_PLATFORM=offscreen

# Warnings are the test build's business; a Release build only has to run fast.
cmake -S "$top" --preset bench >/dev/null
cmake --build "$top/build-bench" -j "$(nproc)"
"$top/build-bench/bench/tav4_bench" \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$top/build-bench/benchmarks.json" --benchmark_out_format=json \
    --figures_out="$top/build-bench/figures.md" "$@"
echo "Figures: $top/build-bench/figures.md"
