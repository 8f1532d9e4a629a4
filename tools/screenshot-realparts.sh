#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Real parts on the default low-pass design: the built program
# on a virtual X display (:94), the Monte Carlo page written to docs/realparts.png and the
# sensitivity page to docs/realparts-sensitivity.png.
# Usage: tools/screenshot-realparts.sh (after a build in build/)
set -euo pipefail
display=94 script=screenshot-realparts.sh
source "$(dirname "$0")/xvfb-display.sh"

source "$(dirname "$0")/tools-dialog.sh"
press_design 1
dialog="$(open_tool r 'Real parts')"
sleep 3 # the figures come at once; 10,000 samples take well under a second
# The tabs below the status line: Sensitivity, then Monte Carlo.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --sync $((X + 146)) $((Y + 344)) click 1
sleep 0.5
import -window "$dialog" "$top/docs/realparts.png"
xdotool mousemove --sync $((X + 55)) $((Y + 344)) click 1
sleep 0.5
import -window "$dialog" "$top/docs/realparts-sensitivity.png"
echo "$top/docs/realparts.png $top/docs/realparts-sensitivity.png"
