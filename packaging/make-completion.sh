#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the bash completion of tav4 from the --help of the program and of each subcommand
# (CLI11's layout), so that every subcommand and option the program has is completed.
# Usage: packaging/make-completion.sh PROGRAM OUTPUT
set -euo pipefail
program="$1"
output="$2"

# The tables, one line per entry, filled by describe.
commands=()   # node and its subcommands: ["tav4 design"]="..."
options=()    # node and its options
values=()     # "node option" and what its value is: none, file, dir or choices:...
positionals=() # "node#index" and what the positional is

quoted() { printf '%q' "$1"; }

# What a value or positional takes, from its type in the help: a|b, TYPE:{a,b}, FILE, DIR.
kindOf() {
    local type="$1" name="${2:-}"
    if [[ $type == *"{"*"}"* ]]; then
        local list="${type#*\{}"
        list="${list%%\}*}"
        list="$(sed -E 's/->[^,]*//g; s/,/ /g' <<<"$list")"
        echo "choices:$list"
    elif [[ $type == *"|"* ]]; then
        echo "choices:${type//|/ }"
    elif [[ "$type $name" =~ (FILE|PATH) ]]; then
        echo file
    elif [[ "$type $name" =~ (DIR) ]]; then
        echo dir
    else
        echo none
    fi
}

# Reads the help of one node (a command path such as "tav4 design") and its subcommands.
describe() {
    local node="$1"
    shift
    local help section="" line entry head name type kind index=0
    local subs=() names=()
    help="$("$program" "$@" --help)"
    while IFS= read -r line; do
        # A heading: unindented, ending in a colon.
        if [[ $line =~ ^[^[:space:]].*:$ ]]; then
            section="$line"
            continue
        fi
        # An entry: two blanks, then the names and types up to the next run of blanks.
        [[ $line =~ ^\ \ [^[:space:]] ]] || continue
        entry="${line:2}"
        head="${entry%%  *}"
        case "$section" in
        Subcommands:)
            subs+=("${head%% *}")
            ;;
        Positionals:)
            read -r name type _ <<<"$head"
            positionals+=("[$(quoted "$node#$index")]=$(quoted "$(kindOf "${type:-}" "$name")")")
            index=$((index + 1))
            ;;
        *)
            [[ $head == -* ]] || continue
            read -r name type _ <<<"$head"
            IFS=, read -ra aliases <<<"$name"
            # Annotations such as "Excludes:" and "Needs:" follow a flag directly.
            kind=""
            if [[ -n ${type:-} && $type != *: && $type != "["* ]]; then
                kind="$(kindOf "$type")"
            fi
            for name in "${aliases[@]}"; do
                names+=("$name")
                [[ -n $kind ]] && values+=("[$(quoted "$node $name")]=$(quoted "$kind")")
            done
            ;;
        esac
    done <<<"$help"
    commands+=("[$(quoted "$node")]=$(quoted "${subs[*]}")")
    options+=("[$(quoted "$node")]=$(quoted "${names[*]}")")
    local sub
    for sub in "${subs[@]}"; do
        describe "$node $sub" "$@" "$sub"
    done
}
describe tav4

table() {
    local name="$1"
    shift
    echo "declare -gA $name=("
    printf '    %s\n' "$@"
    echo ")"
}

{
    echo "# bash completion of tav4, generated from its --help by packaging/make-completion.sh."
    echo "# SPDX-License-Identifier: GPL-3.0-or-later"
    table _tav4_commands "${commands[@]}"
    table _tav4_options "${options[@]}"
    table _tav4_values "${values[@]}"
    table _tav4_positionals "${positionals[@]}"
    cat <<'COMPLETE'

_tav4()
{
    local cur prev words cword split
    _init_completion -s || return

    # Walks the words before the cursor down the subcommands, past the options' values.
    local node=tav4 given=0 i word
    for ((i = 1; i < cword; i++)); do
        word="${words[i]}"
        if [[ $word == -* ]]; then
            [[ $word != *=* && -n ${_tav4_values["$node $word"]-} ]] && i=$((i + 1))
        elif [[ " ${_tav4_commands[$node]-} " == *" $word "* ]]; then
            node="$node $word"
            given=0
        else
            given=$((given + 1))
        fi
    done

    local kind
    if [[ $prev == -* && -n ${_tav4_values["$node $prev"]-} ]]; then
        kind="${_tav4_values["$node $prev"]}"
    elif $split; then
        return
    elif [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${_tav4_options[$node]-}" -- "$cur")
        return
    else
        kind="${_tav4_positionals["$node#$given"]-}"
        if [[ $given -eq 0 && -n ${_tav4_commands[$node]-} ]]; then
            # A first word is a subcommand or, where the node has one, its positional.
            if [[ $kind == choices:* ]]; then
                kind="$kind ${_tav4_commands[$node]}"
            else
                kind="choices:${_tav4_commands[$node]}"
            fi
        fi
    fi
    case "$kind" in
    choices:*) mapfile -t COMPREPLY < <(compgen -W "${kind#choices:}" -- "$cur") ;;
    file) _filedir ;;
    dir) _filedir -d ;;
    esac
} &&
    complete -F _tav4 tav4
COMPLETE
} >"$output"
