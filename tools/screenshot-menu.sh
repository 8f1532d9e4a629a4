#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs the main window with its File menu open after the default low-pass design: the
# built program on a virtual X display (:97), written to docs/file-menu.png.
# Usage: tools/screenshot-menu.sh (after a build in build/)
set -euo pipefail
display=97 script=screenshot-menu.sh
source "$(dirname "$0")/xvfb-display.sh"

# Value files would land in the folder the program starts from: the scratch folder.
(cd "$scratch" && exec "$program" >"$scratch/tav4.log" 2>&1) &
pids+=($!)
window=""
for _ in $(seq 50); do
    window="$(xdotool search --name 'multiple resonance networks' 2>/dev/null | head -n 1)" && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "screenshot-menu.sh: the main window did not appear" >&2; exit 1; }
sleep 1
# No window manager: the window lies where it asks to be. Press "Directly coupled low-pass"
# (the middle of Button1, below the menu bar), then open File with Alt+F.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 100)) $((Y + 18 + 124)) click 1
sleep 0.5
xdotool mousemove --sync $((X + 300)) $((Y + 300)) key --window "$window" alt+f
sleep 1
import -window root "$scratch/root.png"
convert "$scratch/root.png" -trim +repage "$top/docs/file-menu.png"
echo "$top/docs/file-menu.png"
