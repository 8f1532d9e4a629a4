#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Mode table after the default transformer-coupled design, sorted by k12
# from the strongest coupling down: the built program on a virtual X display (:95), written to
# docs/modetable.png.
# Usage: tools/screenshot-modetable.sh (after a build in build/)
set -euo pipefail
display=95 script=screenshot-modetable.sh screen=1400x800x24
source "$(dirname "$0")/xvfb-display.sh"

source "$(dirname "$0")/tools-dialog.sh"
press_design 4
table="$(open_tool m 'Mode table')"
sleep 2 # the 110 rows fill in slices, then the columns fit their contents and the dialog them
# Two clicks on the k12 heading (the fourth column, its middle 184 pixels from the left of the
# dialog as the columns fit these contents) sort it from the strongest coupling down.
eval "$(xdotool getwindowgeometry --shell "$table")"
xdotool mousemove --sync $((X + 184)) $((Y + 49)) click 1
sleep 0.5
xdotool click 1
sleep 1
import -window "$table" "$top/docs/modetable.png"
echo "$top/docs/modetable.png"
