#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the manual page tav4(1) with help2man from the --help of the program and of each
# subcommand (one section per subcommand), plus the hand-written sections of INCLUDE.
# Usage: packaging/make-manpage.sh HELP2MAN PROGRAM INCLUDE OUTPUT
set -euo pipefail
help2man="$1"
program="$2"
include="$3"
output="$4"
name="design 4th-order multiple resonance networks"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The subcommands under one command path, from the "Subcommands:" part of its help.
subcommandsOf() {
    "$program" "$@" --help | awk '
        /^[^[:space:]].*:$/ { inside = ($0 == "Subcommands:"); next }
        inside && /^  [^[:space:]]/ { print $1 }'
}

# help2man renders each subcommand's help; its sections become subsections of one section
# named after the command, with the subcommand set upright in the synopsis.
sections="$scratch/subcommands.h2m"
: >"$sections"
describe() {
    local sub
    for sub in $(subcommandsOf "$@"); do
        local path=("$@" "$sub")
        local words="${path[*]}"
        "$help2man" --no-info --locale=C.UTF-8 --name="$name" \
            --help-option="$words --help" --version-option=--version \
            --output="$scratch/part.1" "$program"
        {
            echo "[TAV4 ${words^^}]"
            awk -v words="$words" '
                /^\.SH SYNOPSIS/ { synopsis = 1; print ".PP"; next }
                synopsis == 0 { next }
                /^\.SH DESCRIPTION/ { print ".PP"; next }
                /^\.SH OPTIONS/ { print ".SS \"Options:\""; next }
                /^\.SH / { sub(/^\.SH /, ".SS "); print; next }
                synopsis == 1 && /^\.B / { print ".B tav4 " words; synopsis = 2; next }
                synopsis == 2 { sub(/^\\fI\\,[^\\]*\\\/\\fR/, ""); synopsis = 3 }
                # A line that starts with [ or / would be a heading or a pattern to help2man.
                /^[[\/]/ { $0 = "\\&" $0 }
                { print }' "$scratch/part.1"
        } >>"$sections"
        describe "${path[@]}"
    done
}
describe

"$help2man" --no-info --locale=C.UTF-8 --name="$name" --include="$include" \
    --include="$sections" --output="$output" "$program"
