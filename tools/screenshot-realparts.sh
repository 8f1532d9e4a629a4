#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Real parts after a run on the default low-pass design: the built program
# on a virtual X display (:94), the Monte Carlo page written to docs/realparts.png and the
# sensitivity page to docs/realparts-sensitivity.png.
# Usage: tools/screenshot-realparts.sh (after a build in build/)
set -euo pipefail
display=94 script=screenshot-realparts.sh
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
# (the middle of Button1, below the menu bar), then Tools > Real parts with the keyboard.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --sync $((X + 100)) $((Y + 18 + 124)) click 1
sleep 0.5
xdotool key --window "$main" alt+t
sleep 0.5
xdotool key r
dialog="$(find_window '^Real parts$')"
sleep 1
xdotool key --window "$dialog" alt+r # Run: 10,000 samples take well under a second
sleep 3
# The tabs below the status line: Sensitivity, then Monte Carlo.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --sync $((X + 146)) $((Y + 206)) click 1
sleep 0.5
import -window "$dialog" "$top/docs/realparts.png"
xdotool mousemove --sync $((X + 55)) $((Y + 206)) click 1
sleep 0.5
import -window "$dialog" "$top/docs/realparts-sensitivity.png"
echo "$top/docs/realparts.png $top/docs/realparts-sensitivity.png"
