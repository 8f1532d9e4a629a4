#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the manual pages with help2man from the program's own --help: tav4(1), and
# tav4-SUBCOMMAND(1) for every subcommand at any depth (tav4-coil-secondary(1)), each with the
# hand-written sections of INCLUDES/PAGE.h2m and a SEE ALSO of the pages around it. The list of
# pages comes from the "Subcommands:" parts of the helps, so a new subcommand gets its page.
# Writes OUTPUT/PAGE.1 and OUTPUT/PAGE.1.gz, and OUTPUT/pages with one page name a line.
# @GUIDE@ in a hand-written file is the folder the guide is installed in (GUIDE), so that a
# page names the path of its chapter.
# Usage: packaging/make-manpage.sh HELP2MAN GZIP PROGRAM INCLUDES OUTPUT GUIDE
set -euo pipefail
help2man="$1"
gzip="$2"
program="$3"
includes="$4"
output="$5"
guide="$6"
name="design multiple resonance networks and resonant transformers"
# The version is the first line of --version (the lines after it describe the arithmetic).
version="$("$program" --version)"
version="${version%%$'\n'*}"
version="${version#tav4 }"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The hand-written files with the guide's folder in place of @GUIDE@.
mkdir "$scratch/includes"
for file in "$includes"/*.h2m; do
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "${line//@GUIDE@/"$guide"}"
    done <"$file" >"$scratch/includes/$(basename "$file")"
done
includes="$scratch/includes"

# The subcommands under one command path, from the "Subcommands:" part of its help.
subcommandsOf() {
    "$program" "$@" --help | awk '
        /^[^[:space:]].*:$/ { inside = ($0 == "Subcommands:"); next }
        inside && /^  [^[:space:]]/ { print $1 }'
}

# Every command path below the program, parents before their subcommands: "design",
# "design magnifier", ..., "coil secondary", ...
paths=()
collect() {
    local sub
    for sub in $(subcommandsOf "$@"); do
        paths+=("$* $sub")
        paths[-1]="${paths[-1]# }"
        collect "$@" "$sub"
    done
}
collect

pageOf() { local words="$1"; echo "tav4-${words// /-}"; }
seeAlsoEntry() { echo ".BR ${1//-/\\-} (1)"; }

# SEE ALSO of one page: the program's page, the parent's and the subcommands' pages.
seeAlso() {
    local words="$1" parent="" path entries=()
    [[ $words == *" "* ]] && parent="${words% *}"
    entries+=("$(seeAlsoEntry tav4)")
    [ -n "$parent" ] && entries+=("$(seeAlsoEntry "$(pageOf "$parent")")")
    for path in "${paths[@]}"; do
        [[ $path == "$words "* && ${path#"$words "} != *" "* ]] &&
            entries+=("$(seeAlsoEntry "$(pageOf "$path")")")
    done
    echo "[SEE ALSO]"
    echo ".nh"
    echo ".ad l"
    local i
    for ((i = 0; i < ${#entries[@]}; i++)); do
        ((i + 1 < ${#entries[@]})) && echo "${entries[i]}," || echo "${entries[i]}"
    done
}

mkdir -p "$output"
rm -f "$output"/*.1 "$output"/*.1.gz "$output/pages"

# The program's page: its help, the hand-written sections and every subcommand's page.
{
    echo "[SEE ALSO]"
    echo ".nh"
    echo ".ad l"
    for path in "${paths[@]}"; do
        entry="$(seeAlsoEntry "$(pageOf "$path")")"
        [ "$path" = "${paths[-1]}" ] && echo "$entry" || echo "$entry,"
    done
} >"$scratch/tav4.h2m"
"$help2man" --no-info --locale=C.UTF-8 --name="$name" --include="$scratch/tav4.h2m" \
    --include="$includes/tav4.h2m" --output="$output/tav4.1" "$program"
echo tav4 >"$output/pages.new"

# One page per subcommand. help2man takes the program's name and version from
# --version-string; its synopsis is set upright as "tav4 coil secondary", and the help's last
# line, which names this very page, is left out. The list of pages comes first in SEE ALSO,
# the hand-written file's words on the guide after it.
for words in "${paths[@]}"; do
    page="$(pageOf "$words")"
    # The hand-written file gives the page its NAME line; --name would override it.
    include=(--include="$includes/$page.h2m")
    if [ ! -f "$includes/$page.h2m" ]; then
        echo "make-manpage.sh: no $includes/$page.h2m: $page(1) has no description" \
            "and no examples" >&2
        include=(--name="$name")
    fi
    seeAlso "$words" >"$scratch/$page.h2m"
    "$help2man" --no-info --locale=C.UTF-8 --help-option="$words --help" \
        --version-string="$page $version" --source="tav4 $version" \
        --include="$scratch/$page.h2m" "${include[@]}" --output="$scratch/$page.1" "$program"
    awk -v words="$words" '
        /^\.SH SYNOPSIS/ { synopsis = 1; print; next }
        synopsis == 1 && /^\.B / { print ".B tav4 " words; synopsis = 2; next }
        synopsis == 2 { sub(/^\\fI\\,[^\\]*\\\/\\fR/, ""); synopsis = 3 }
        /^The manual page, with examples: man / { next }
        { print }' "$scratch/$page.1" >"$output/$page.1"
    echo "$page" >>"$output/pages.new"
done

# Compressed as Debian keeps manual pages: gzip -9, no name or time stamp.
while IFS= read -r page; do
    "$gzip" -9nkf "$output/$page.1"
done <"$output/pages.new"
mv "$output/pages.new" "$output/pages"
