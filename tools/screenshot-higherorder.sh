#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Higher-order networks with its default magnifier: the built program on
# a virtual X display (:96), written to docs/higherorder.png.
# Usage: tools/screenshot-higherorder.sh (after a build in build/)
set -euo pipefail
display=96 script=screenshot-higherorder.sh screen=1200x720x24
source "$(dirname "$0")/xvfb-display.sh"

source "$(dirname "$0")/tools-dialog.sh"
press_design 1 # the window takes the keyboard with a click
dialog="$(open_tool h 'Higher-order networks')"
xdotool windowmove "$dialog" 0 0 # at its own size, which fits its table of modes
sleep 1
import -window "$dialog" "$top/docs/higherorder.png"
echo "$top/docs/higherorder.png"
