#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs the main window on a dark desktop: the built program on a virtual X display
# (:96) with the "darker" colour scheme of the qt6ct platform theme, written to
# docs/mainwindow-dark.png.
# Usage: tools/screenshot-dark.sh (after a build in build/)
set -euo pipefail
display=96 script=screenshot-dark.sh
source "$(dirname "$0")/xvfb-display.sh"

# The theme reads its settings from the scratch folder, so no user setting takes part.
mkdir -p "$scratch/config/qt6ct"
cat >"$scratch/config/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF

# Value files would land in the folder the program starts from: the scratch folder.
(cd "$scratch" && QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$scratch/config" \
    exec "$program" >"$scratch/tav4.log" 2>&1) &
pids+=($!)
sleep 3
# No window manager draws a frame; the window is all that is not the black root.
import -window root "$scratch/root.png"
convert "$scratch/root.png" -trim +repage "$top/docs/mainwindow-dark.png"
echo "$top/docs/mainwindow-dark.png"
