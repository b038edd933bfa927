#!/usr/bin/env bash
# The units of src/ in their layers: a unit includes only units of its own
# layer or below, the includes have no cycle, and no renderer includes a
# source or the host (a renderer only formats facts). A new unit gets a row
# here, in the layer where it belongs.
# usage: layers_test.sh SRC_DIR
set -euo pipefail
src=$1

declare -A layer=(
    # the base: bytes, texts, streams and dates
    [encoding]=0 [random_access]=0 [little_endian]=0 [utf8_text]=0 [sjis_text]=0 [record_skip_loop]=0 [record_skip]=0 [record_skip_avx2]=0
    [record_skip_avx512]=0 [text_stream]=0 [text_format]=0 [dos_time]=0 [cp932_table]=0 [cp932]=0
    # what an environment file holds, and what is said of it
    [function_slots]=1 [key_names]=1 [key_decoding]=1 [key_line_scan]=1 [input_source]=1 [messages]=1
    [exit_status]=1 [mozc_functions]=1 [mozc_keys]=1 [keyboard_layout]=1 [function_kinds]=1
    # what a disk image holds
    [disk_image]=1 [fat_volume]=1
    # the facts of one file
    [file_facts]=2 [mozc_keymap]=2
    # the sources, and the outputs' renderers
    [host]=3 [host_posix]=3 [host_windows]=3 [sources]=3 [image_source]=3
    [renderer]=3 [listing]=3 [tsv_output]=3 [json_output]=3 [mozc_output]=3 [svg_output]=3
    # the table of outputs, and the front end
    [outputs]=4 [command_line]=5 [run_flow]=5 [main]=6
)
declare -A renderer=([renderer]=1 [listing]=1 [tsv_output]=1 [json_output]=1 [mozc_output]=1 [svg_output]=1)
declare -A source=([host]=1 [host_posix]=1 [host_windows]=1 [sources]=1 [image_source]=1)

failed=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for file in "$src"/*.hpp "$src"/*.cpp; do
    unit=$(basename "${file%.*}")
    if [ -z "${layer[$unit]+set}" ]; then
        echo "$unit: not in the table of layers"
        failed=1
        continue
    fi
    for included in $(sed -n 's/^#include "\(.*\)\.hpp"$/\1/p' "$file"); do
        [ "$included" = "$unit" ] && continue
        echo "$unit $included" >> "$edges"
        if [ -z "${layer[$included]+set}" ]; then
            echo "$unit includes $included, which is not in the table of layers"
            failed=1
        elif [ "${layer[$included]}" -gt "${layer[$unit]}" ]; then
            echo "$unit (layer ${layer[$unit]}) includes $included (layer ${layer[$included]}), a unit above it"
            failed=1
        elif [ -n "${renderer[$unit]+set}" ] && [ -n "${source[$included]+set}" ]; then
            echo "$unit, a renderer, includes $included, a source"
            failed=1
        fi
    done
done
if ! tsort "$edges" > /dev/null 2>&1; then
    echo "the includes have a cycle:"
    tsort "$edges" 2>&1 >/dev/null | head -n 8 | sed "s/^/  /"
    failed=1
fi
[ "$failed" = 0 ] && echo "every unit includes only its own layer and those below"
exit "$failed"
