#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Driven burst on the default transformer-coupled design, ten half cycles
# from a 100 V full bridge and a millisecond of ring-down: the built program on a virtual X
# display (:98), written to docs/drive.png.
# Usage: tools/screenshot-drive.sh (after a build in build/)
set -euo pipefail
display=98 script=screenshot-drive.sh screen=1400x950x24
source "$(dirname "$0")/xvfb-display.sh"

source "$(dirname "$0")/tools-dialog.sh"
press_design 4
dialog="$(open_tool d 'Driven burst')"
sleep 1.5
# A click on the plot shows the readout and the cursor.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --sync $((X + WIDTH * 5 / 8)) $((Y + 150)) click 1
sleep 0.5
import -window "$dialog" "$top/docs/drive.png"
echo "$top/docs/drive.png"
