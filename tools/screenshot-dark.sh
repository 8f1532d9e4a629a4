#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs the main window on a dark desktop: the built program on a virtual X display
# (:96) with the "darker" colour scheme of the qt6ct platform theme, written to
# docs/mainwindow-dark.png.
# Usage: tools/screenshot-dark.sh (after a build in build/)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/install-deps.sh" docs
program="$top/build/tav4"
[ -x "$program" ] || { echo "screenshot-dark.sh: build first (no $program)" >&2; exit 2; }

scratch="$(mktemp -d)"
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap finish EXIT

# The theme reads its settings from the scratch folder, so no user setting takes part.
mkdir -p "$scratch/config/qt6ct"
cat >"$scratch/config/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF

Xvfb :96 -screen 0 800x700x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X96 ] && break; sleep 0.1; done
# Value files would land in the folder the program starts from: the scratch folder.
(cd "$scratch" && DISPLAY=:96 QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$scratch/config" \
    exec "$program" >"$scratch/tav4.log" 2>&1) &
pids+=($!)
sleep 3
# No window manager draws a frame; the window is all that is not the black root.
DISPLAY=:96 import -window root "$scratch/root.png"
convert "$scratch/root.png" -trim +repage "$top/docs/mainwindow-dark.png"
echo "$top/docs/mainwindow-dark.png"
