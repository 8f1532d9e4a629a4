# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the screenshots of the Tools dialogs after xvfb-display.sh: starts the program in
# the scratch folder (value files land there) and gives the steps they share.
(cd "$scratch" && exec "$program" >"$scratch/tav4.log" 2>&1) &
pids+=($!)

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
main="$(find_window 'multiple resonance networks')"
sleep 1

# Presses design button $1 (1 to 4) of the main window. No window manager: the window lies
# where it asks to be, and the buttons stand 16 pixels apart below the menu bar.
press_design() {
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove --sync $((X + 100)) $((Y + 18 + 124 + 16 * ($1 - 1))) click 1
    sleep 0.5
}

# Opens the Tools item of mnemonic $1 with the keyboard and prints the id of its dialog,
# whose title is $2.
open_tool() {
    xdotool key --window "$main" alt+t
    sleep 0.5
    xdotool key "$1"
    find_window "^$2\$"
}
