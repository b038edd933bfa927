#!/usr/bin/env bash
# The layers of src/, read from its folders: a unit's layer is the folder it
# sits in, so that moving a unit is the only way to change its layer. Every
# file may include, directly or through the headers it includes, only units
# of its own layer or of the layers below, never a source or a disk image
# from an output, and the includes have no cycle.
# usage: layers_test.sh SRC_DIR
set -euo pipefail
src=$1

# The layers from the bottom; main.cpp, at the top, sits in src/ itself.
declare -A rank=([text]=0 [facts]=1 [image]=2 [sources]=3 [outputs]=3 [run]=4 [.]=5)
# What a layer must not reach even where its rank allows, a layer or a
# unit: an output only formats facts, in the words it is given, and never
# opens anything nor reads the run's language; the image code and the
# sources speak no language, handing up what went wrong as a value that
# the layers above word.
declare -A forbidden=([outputs]="sources image text/language" [image]="text/language" [sources]="text/language outputs")

layer_of() {  # text/utf8_text -> text; outputs/mozc/mozc_keys -> outputs; main -> .
    case $1 in */*) echo "${1%%/*}" ;; *) echo . ;; esac
}

failed=0
declare -A direct=()   # file (unit.ext) -> the units it includes
declare -A header=()   # unit -> the units its header includes
units=()
cd "$src"
while IFS= read -r file; do
    unit=${file%.*}
    layer=$(layer_of "$unit")
    if [ -z "${rank[$layer]+set}" ]; then
        echo "$file: in $layer/, which is no layer"
        failed=1
        continue
    fi
    if [ "$layer" != . ] && [ ! -f "$layer/README.md" ]; then
        echo "$layer/: no README.md that says what it holds and what it may include"
        failed=1
    fi
    included=$(sed -n 's/^#include "\(.*\)\.hpp"$/\1/p' "$file" | grep -vx "$unit" || true)
    direct[$file]=$included
    [ "${file##*.}" = hpp ] && header[$unit]=$included
    units+=("$file")
done < <(find . -name '*.hpp' -o -name '*.cpp' | sed 's|^\./||' | sort)

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for file in "${units[@]}"; do
    unit=${file%.*}
    layer=$(layer_of "$unit")
    # Everything the file reaches, with the chain that reaches it.
    declare -A via=()
    queue=()
    for included in ${direct[$file]}; do
        via[$included]=$included
        queue+=("$included")
        echo "$unit $included" >> "$edges"
    done
    while [ ${#queue[@]} -gt 0 ]; do
        next=${queue[0]}
        queue=("${queue[@]:1}")
        if [ ! -f "$next.hpp" ]; then
            echo "$file includes $next.hpp, which is not in src/"
            failed=1
            continue
        fi
        for included in ${header[$next]:-}; do
            if [ -z "${via[$included]+set}" ] && [ "$included" != "$unit" ]; then
                via[$included]="${via[$next]} -> $included"
                queue+=("$included")
            fi
        done
    done
    for reached in "${!via[@]}"; do
        there=$(layer_of "$reached")
        [ -n "${rank[$there]+set}" ] || continue
        if [ "${rank[$there]}" -gt "${rank[$layer]}" ]; then
            echo "$file ($layer) reaches $reached ($there), a layer above it: ${via[$reached]}"
            failed=1
        fi
        for banned in ${forbidden[$layer]:-}; do
            if [ "$there" = "$banned" ] || [ "$reached" = "$banned" ]; then
                echo "$file ($layer) reaches $reached, which it must not: ${via[$reached]}"
                failed=1
            fi
        done
    done
    unset via
done
if ! tsort "$edges" > /dev/null 2>&1; then
    echo "the includes have a cycle:"
    tsort "$edges" 2>&1 >/dev/null | head -n 8 | sed "s/^/  /"
    failed=1
fi
[ "$failed" = 0 ] && echo "every file reaches only its own layer and those below"
exit "$failed"
