# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the screenshot scripts: installs their tools, checks the build, and starts a
# virtual X display of its own, DISPLAY=:$display, with a scratch folder; both go on exit.
# Before sourcing: display (a free display number) and script (the script's name); screen (the
# size and depth, 800x700x24 when not set) for a larger picture.
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/tools/install-deps.sh" docs
program="$top/build/tav4"
[ -x "$program" ] || { echo "$script: build first (no $program)" >&2; exit 2; }

scratch="$(mktemp -d)"
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap finish EXIT

# A display of its own: another program's windows must not end up in the picture.
[ -e "/tmp/.X11-unix/X$display" ] && { echo "$script: display :$display is in use" >&2; exit 1; }
Xvfb ":$display" -screen 0 "${screen:-800x700x24}" -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"
