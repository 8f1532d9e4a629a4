#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Coupling from measurements with the worked example of the guide (f1
# 250.1 kHz, f2 244.7 kHz, L1 405 µH, FA 196.1 kHz, FB 386.4 kHz): the built program on a
# virtual X display (:92), written to docs/coupling.png.
# Usage: tools/screenshot-coupling.sh (after a build in build/)
set -euo pipefail
display=92 script=screenshot-coupling.sh screen=1000x700x24
source "$(dirname "$0")/xvfb-display.sh"

source "$(dirname "$0")/tools-dialog.sh"
press_design 1 # gives the main window the keyboard for the Tools menu
dialog="$(open_tool c 'Coupling from measurements')"
xdotool windowsize --sync "$dialog" 960 520
sleep 1
# The inputs stand 28 pixels apart, their middle 500 pixels from the dialog's left: f1, f2 and
# L1 in the rows 2 to 4, FA and FB in the rows 8 and 9.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
type_into() {
    xdotool mousemove --sync $((X + 500)) $((Y + 21 + 28 * ($1 - 1))) click 1
    xdotool type --delay 20 "$2"
}
type_into 2 250.1k
type_into 3 244.7k
type_into 4 405u
type_into 8 196.1k
type_into 9 386.4k
sleep 1
import -window "$dialog" "$top/docs/coupling.png"
echo "$top/docs/coupling.png"
