#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Higher-order networks with its default magnifier: the built program on
# a virtual X display (:96), written to docs/higherorder.png.
# Usage: tools/screenshot-higherorder.sh (after a build in build/)
set -euo pipefail
display=96 script=screenshot-higherorder.sh
source "$(dirname "$0")/xvfb-display.sh"

(cd "$scratch" && exec "$program" >"$scratch/tav4.log" 2>&1) &
pids+=($!)
window=""
for _ in $(seq 50); do
    window="$(xdotool search --name 'multiple resonance networks' 2>/dev/null | head -n 1)" && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "$script: the main window did not appear" >&2; exit 1; }
sleep 1
# No window manager: the window lies where it asks to be. Open Tools (its title in the menu
# bar), then take the item by its mnemonic.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 55)) $((Y + 8)) click 1
sleep 0.5
xdotool key h
dialog=""
for _ in $(seq 50); do
    dialog="$(xdotool search --name '^Higher-order networks$' 2>/dev/null | head -n 1)" && [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || { import -window root /tmp/i24root.png; echo "$script: the dialog did not appear" >&2; exit 1; }
xdotool windowsize "$dialog" 790 690 windowmove "$dialog" 0 0
sleep 1
import -window "$dialog" "$top/docs/higherorder.png"
echo "$top/docs/higherorder.png"
