#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every allowed set of the higher-order networks in ngspice, from C1 and from L1: all triples
# with m <= 40 (the magnifier and the 6th-order ladder) and all quadruples with n <= 16 (the
# 8th-order ladder).
# The test suite runs a subset; this runs the whole set (about ten minutes of processor time,
# four simulator processes at a time), beyond Qt Test's usual five minutes per function.
set -eu
build=${1:-build}
cmake --build "$build" --target tst_higherorderspice
TAV4_HIGHER_ORDER_FULL=1 QTEST_FUNCTION_TIMEOUT=3600000 QT_QPA_PLATFORM=offscreen "$build/tests/spice/tst_higherorderspice"
