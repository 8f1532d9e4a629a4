#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Losses and quench on the default low-pass design with Q = 100 on both
# coils: the built program on a virtual X display (:93), written to docs/losses.png.
# Usage: tools/screenshot-losses.sh (after a build in build/)
set -euo pipefail
display=93 script=screenshot-losses.sh screen=1280x900x24
source "$(dirname "$0")/xvfb-display.sh"

source "$(dirname "$0")/tools-dialog.sh"
press_design 1
dialog="$(open_tool l 'Losses and quench')"
sleep 1
# Q = 100 on both coils, through the mnemonics of their fields.
for coil in 1 2; do
    xdotool key --window "$dialog" alt+$coil
    xdotool type --window "$dialog" 100
done
sleep 1
# A click on the plot near the best peak shows the readout and the cursor.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --sync $((X + WIDTH * 3 / 4)) $((Y + 200)) click 1
sleep 0.5
import -window "$dialog" "$top/docs/losses.png"
echo "$top/docs/losses.png"
