#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Stress and capacitor bank on the default low-pass design, at 100 bangs
# per second with lossy coils and a bank of 10 nF capacitors: the built program on a virtual X
# display (:97), the dialog written to docs/stress.png.
# Usage: tools/screenshot-stress.sh (after a build in build/)
set -euo pipefail
display=97 script=screenshot-stress.sh screen=1000x800x24
source "$(dirname "$0")/xvfb-display.sh"

source "$(dirname "$0")/tools-dialog.sh"
press_design 1
dialog="$(open_tool s 'Stress and capacitor bank')"
sleep 1
# The fields in their order: bangs per second, quench, Q1, Q2, load, streamers, then the
# capacitor's C, V, Ipk, Irms, ESR, dissipation factor and dv/dt (as the data sheet gives it);
# Return computes.
# In the order of the fields: the rate, the quench, the losses (each coil's kind, then its Q),
# the load, the streamers and the capacitor's data sheet; every figure follows at once.
for text in 100 "" "" 200 "" 300 "" "" 10n 2k 30 1 10m "" 1000V/us; do
    [ -n "$text" ] && xdotool type --window "$dialog" "$text"
    xdotool key --window "$dialog" Tab
done
sleep 1
import -window "$dialog" "$top/docs/stress.png"
echo "$top/docs/stress.png"
