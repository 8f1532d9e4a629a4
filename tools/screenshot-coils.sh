#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs Tools > Coils with its default secondary, toroid and flat spiral: the built
# program on a virtual X display (:91), written to docs/coils.png.
# Usage: tools/screenshot-coils.sh (after a build in build/)
set -euo pipefail
display=91 script=screenshot-coils.sh screen=1000x800x24
source "$(dirname "$0")/xvfb-display.sh"

source "$(dirname "$0")/tools-dialog.sh"
press_design 1 # gives the main window the keyboard for the Tools menu
dialog="$(open_tool o 'Coils')"
sleep 1.5
import -window "$dialog" "$top/docs/coils.png"
echo "$top/docs/coils.png"
