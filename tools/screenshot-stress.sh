#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Stress and capacitor bank on the default low-pass design, at 100 bangs
# per second with lossy coils and a bank of 10 nF capacitors: the built program on a virtual X
# display (:97), the dialog written to docs/stress.png.
# Usage: tools/screenshot-stress.sh (after a build in build/)
set -euo pipefail
display=97 script=screenshot-stress.sh screen=1000x800x24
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
# (the middle of Button1, below the menu bar), then Tools > Stress with the keyboard.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --sync $((X + 100)) $((Y + 18 + 124)) click 1
sleep 0.5
xdotool key --window "$main" alt+t
sleep 0.5
xdotool key s
dialog="$(find_window '^Stress and capacitor bank$')"
sleep 1
# The fields in their order: bangs per second, quench, Q1, Q2, load, streamers, then the
# capacitor's C, V, Ipk, Irms, ESR, dissipation factor and dv/dt; Return computes.
for text in 100 "" 200 300 "" "" 10n 2k 30 1 10m "" 1000; do
    [ -n "$text" ] && xdotool type --window "$dialog" "$text"
    xdotool key --window "$dialog" Tab
done
xdotool key --window "$dialog" shift+Tab Return
sleep 1
import -window "$dialog" "$top/docs/stress.png"
echo "$top/docs/stress.png"
