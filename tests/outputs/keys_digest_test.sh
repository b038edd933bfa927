#!/usr/bin/env bash
# JSON's "keys" is sha256sum's digest of the bindings' codes as bytes, in
# the TSV's order (shift1 code1 shift2 code2 of functions 1 to 124), for
# the sample and for a file of every code.
# usage: keys_digest_test.sh BINDLIST SAMPLE
set -u
program=$1
sample=$2
source "$(dirname "$0")/../shell_support.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 160 slots of two keys, the codes running through 00 to FF.
line=/KEY=
for ((i = 0; i < 320; i++)); do
    line+=$(printf '%02X%02X' $(((i * 7) % 256)) $(((i * 13 + 5) % 256)))
done
printf '%s\r\n' "$line" > "$work/EVERY.UCF"

for file in "$sample" "$work/EVERY.UCF"; do
    bytes=$("$program" -f tsv "$file" | tail -n +2 | cut -f6-9 | tr -d '\t\n')
    [ ${#bytes} -eq 992 ] || fail "$file: the TSV gives ${#bytes} hexadecimal digits of codes, not 992"
    want=$(printf "$(sed 's/../\\x&/g' <<< "$bytes")" | sha256sum | cut -d' ' -f1)
    got=$("$program" -f json "$file" | sed -n 's/^    "keys": "\([0-9a-f]*\)",$/\1/p')
    [ "$got" = "$want" ] || fail "$file: \"keys\" is '$got', sha256sum says '$want'"
done
[ "$failed" -eq 0 ] && echo "keys digest: ok"
exit "$failed"
