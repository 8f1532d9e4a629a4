#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs the two windows: the main window at start, and the waveform window over it after
# the default low-pass design, Plot and a click in the plot; at scale 1 and at scale 2
# (QT_SCALE_FACTOR=2). The built program on a virtual X display (:90), written to
# docs/mainwindow.png, docs/waveforms.png, docs/mainwindow-2x.png and docs/waveforms-2x.png.
# Usage: tools/screenshot-windows.sh (after a build in build/)
set -euo pipefail
display=90 script=screenshot-windows.sh screen=2000x1400x24
source "$(dirname "$0")/xvfb-display.sh"

# The id of the first window whose name matches $1, waiting up to 5 s for it.
find_window() {
    local found=""
    for _ in $(seq 50); do
        found="$(xdotool search --name "$1" 2>/dev/null | head -n 1)" && [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "$script: no window \"$1\" appeared" >&2; exit 1; }
    echo "$found"
}

# The screen without the black root around the windows (no window manager draws frames).
photograph() {
    import -window root "$scratch/root.png"
    convert "$scratch/root.png" -trim +repage "$top/docs/$1"
    echo "$top/docs/$1"
}

# One pass at scale $1, the pictures' names ending in $2. No window manager: the windows lie
# where they ask to be, the main window at the top left, its controls at fixed places (in
# pixels at scale 1, below the menu bar).
photographAtScale() {
    local scale="$1" suffix="$2"
    (cd "$scratch" && QT_SCALE_FACTOR="$scale" exec "$program" >"$scratch/tav4.log" 2>&1) &
    local pid=$!
    local main
    main="$(find_window 'multiple resonance networks')"
    sleep 1.5
    photograph "mainwindow$suffix.png"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    # "Directly coupled low-pass", then Plot.
    xdotool mousemove --sync $((X + 100 * scale)) $((Y + 142 * scale)) click 1
    sleep 0.5
    xdotool mousemove --sync $((X + 316 * scale)) $((Y + 254 * scale)) click 1
    local wave
    wave="$(find_window '^Mode 1:2')"
    sleep 1
    # A click in the plot shows the time and value there in the status bar.
    eval "$(xdotool getwindowgeometry --shell "$wave")"
    xdotool mousemove --sync $((X + WIDTH * 62 / 100)) $((Y + HEIGHT * 30 / 100)) click 1
    sleep 0.5
    photograph "waveforms$suffix.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

photographAtScale 1 ""
photographAtScale 2 "-2x"
