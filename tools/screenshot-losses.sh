#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Losses and quench on the default low-pass design with Q = 100 on both
# coils: the built program on a virtual X display (:93), written to docs/losses.png.
# Usage: tools/screenshot-losses.sh (after a build in build/)
set -euo pipefail
display=93 script=screenshot-losses.sh screen=1280x900x24
source "$(dirname "$0")/xvfb-display.sh"

# Value files would land in the folder the program starts from: the scratch folder.
(cd "$scratch" && exec "$program" >"$scratch/tav4.log" 2>&1) &
pids+=($!)
find_window() {
    local found=""
    for _ in $(seq 50); do
        found="$(xdotool search --name "$1" 2>/dev/null | head -n 1)" && [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "$script: no window \"$1\" appeared" >&2; exit 1; }
    echo "$found"
}
main="$(find_window 'multiple resonance networks')"
sleep 1
# No window manager: the window lies where it asks to be. Press "Directly coupled low-pass"
# (the middle of Button1, below the menu bar), then Tools > Losses and quench.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --sync $((X + 100)) $((Y + 18 + 124)) click 1
sleep 0.5
xdotool key --window "$main" alt+t
sleep 0.5
xdotool key l
dialog="$(find_window '^Losses and quench$')"
sleep 1.5
# A click on the plot near the best peak shows the readout and the cursor.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --sync $((X + WIDTH * 3 / 4)) $((Y + 200)) click 1
sleep 0.5
import -window "$dialog" "$top/docs/losses.png"
echo "$top/docs/losses.png"
