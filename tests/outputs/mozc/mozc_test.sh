#!/usr/bin/env bash
# The Mozc keymap in a real Mozc: the keymap that -f mozc writes is put into
# a fresh Mozc's settings, and mozc_emacs_helper types into it.
#
# - The sample's keymap gives the sample's functions on the sample's keys:
#   its katakana, conversion, commit, delete and cursor keys, its segment
#   keys, and its on/off key from DirectInput.
# - Every row of it, and every row of three generated environments that
#   between them bind every key a keymap can name, does something in Mozc:
#   its key, pressed in its status, changes what Mozc answers, where an
#   unbound key (F12) does not. A key Mozc's parser rejects, or a command it
#   does not know, would make the row do nothing.
#
# Mozc refuses to run as root: as root the test runs it as nobody. Each
# keymap gets a home of its own, so that its server is started for it; the
# server outlives the helper and is ended by the test.
#
# usage: mozc_test.sh BINDLIST SAMPLE_UCF
# Without mozc_emacs_helper it is skipped (77), unless BINDLIST_REQUIRE_MOZC
# is set, as CI sets it.
set -u -o pipefail
exe=$1
sample=$2
if ! command -v mozc_emacs_helper >/dev/null || [ ! -x /usr/lib/mozc/mozc_server ]; then
    if [ -n "${BINDLIST_REQUIRE_MOZC:-}" ]; then
        echo "mozc_emacs_helper and mozc_server are needed (Debian: emacs-mozc-bin, mozc-server)"
        exit 1
    fi
    echo "skipped: no mozc_emacs_helper here"
    exit 77
fi
work=$(mktemp -d)
homes=()
stop_servers() {
    local pid home
    for pid in $(pgrep -x mozc_server); do
        for home in "${homes[@]}"; do
            if { tr "\\0" "\\n" < "/proc/$pid/environ"; } 2>/dev/null | grep -qxF "HOME=$home"; then
                kill "$pid" 2>/dev/null
            fi
        done
    done
}
cleanup() {
    stop_servers
    rm -rf "$work" "${homes[@]}"
}
trap cleanup EXIT
failed=0
as_user=()
if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# A protobuf varint, as printf escapes.
varint() {
    local n=$1 out=""
    while [ "$n" -ge 128 ]; do
        out+=$(printf '\\x%02x' $(((n & 127) | 128)))
        n=$((n >> 7))
    done
    out+=$(printf '\\x%02x' "$n")
    printf '%s' "$out"
}

# new_home KEYMAP: a home whose Mozc settings (mozc.config.Config) hold only
# session_keymap = CUSTOM (field 41, 0) and custom_keymap_table (field 42)
# = the keymap; its path in $home.
new_home() {
    local size
    home=$(mktemp -d)
    homes+=("$home")
    mkdir -p "$home/.config/mozc"
    size=$(wc -c < "$1")
    {
        printf "$(varint $((41 << 3)))$(varint 0)$(varint $(((42 << 3) | 2)))$(varint "$size")"
        cat "$1"
    } > "$home/.config/mozc/config1.db"
    if [ ${#as_user[@]} -gt 0 ]; then
        chown -R 65534:65534 "$home"
    fi
}

# type_keys HOME SCRIPT ANSWERS: the helper reads SCRIPT and answers into
# ANSWERS, one line each. Files, not pipes: the server it starts holds them.
type_keys() {
    HOME=$1 timeout 300 "${as_user[@]}" mozc_emacs_helper < "$2" > "$3" 2> "$work/helper.err"
    local status=$?
    stop_servers
    if [ "$status" != 0 ] || grep -q '^((error' "$3"; then
        echo "mozc_emacs_helper failed ($status):"
        grep '^((error' "$3" | head -n 3
        head -n 5 "$work/helper.err"
        failed=1
    fi
}

# The helper's words for a key of a keymap: names as they stand, a single
# character as its code (the helper reads "[" and "]" as brackets).
key_words() {
    local word words=()
    for word in $1; do
        if [ ${#word} = 1 ]; then
            words+=("$(printf '%d' "'$word")")
        else
            words+=("$word")
        fi
    done
    printf '%s' "${words[*]}"
}

# The script is built in $script; send SESSION KEY... adds a SendKey and
# keeps its event's number in $event.
event=0
script=
create() {
    session=$((session + 1))
    event=$((event + 1))
    script+="($event CreateSession)"$'\n'
}
send() {
    event=$((event + 1))
    script+="($event SendKey $session $1)"$'\n'
}
type_romaji() {
    local text=$1 i
    for ((i = 0; i < ${#text}; i++)); do
        send "$(printf '%d' "'${text:i:1}")"
    done
}
done_session() {
    event=$((event + 1))
    script+="($event DeleteSession $session)"$'\n'
}

# The answer to event N, without its number and the key it echoes back.
answer() {
    grep -F "((emacs-event-id . $1)" "$answers" |
        sed -e 's/^((emacs-event-id \. [0-9]*)//' -e 's/(key \. (\(([^()]*)\)*))//g'
}
preedit() {
    answer "$1" | sed -n 's/.*(preedit \. \(.*\)/\1/p' | sed 's/)(candidates \..*\|)(status \..*//' |
        grep -o '(value \. "[^"]*")' | sed 's/(value \. "\(.*\)")/\1/' | tr -d '\n'
}
result() {
    answer "$1" | grep -o '(result \. ((type \. string)(value \. "[^"]*")' | sed 's/.*(value \. "\(.*\)")/\1/'
}
cursor() {
    answer "$1" | grep -o '(preedit \. ((cursor \. [0-9]*)' | sed 's/.* \([0-9]*\))$/\1/'
}
focused() {
    answer "$1" | grep -o '(annotation \. highlight)(value \. "[^"]*")' | sed 's/.*(value \. "\(.*\)")/\1/'
}
activated() {
    answer "$1" | grep -o '(activated \. [a-z]*)' | sed 's/(activated \. \(.*\))/\1/'
}

check() {
    local what=$1 got=$2 expected=$3
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $what: got '$got', expected '$expected'"
        failed=1
    fi
}
differs() {
    local what=$1 a=$2 b=$3
    if [ -z "$a" ] || [ "$a" = "$b" ]; then
        echo "FAIL: $what: '$a' against '$b'"
        failed=1
    fi
}

"$exe" -f mozc "$sample" > "$work/sample.tsv" 2> /dev/null || { echo "bindlist -f mozc failed"; exit 1; }

# --- The sample's functions on the sample's keys.
new_home "$work/sample.tsv"
sample_home=$home
script=
session=0
declare -A at
# scenario NAME ROMAJI KEYS...: a session that types ROMAJI and then KEYS;
# at[NAME] is the event of its last key.
scenario() {
    local name=$1 romaji=$2 key
    shift 2
    create
    type_romaji "$romaji"
    for key in "$@"; do
        send "$key"
    done
    at[$name]=$event
    done_session
}
scenario katakana ka f7                      # [f.7]: function 4, カタカナ(後)変換
scenario ctrl_i ka "ctrl 105"                # [CTRL]+I: function 4 too
scenario hiragana_wins ka f7 "ctrl 117"      # [CTRL]+U: function 3 over 37
scenario cancel ka esc                       # [ESC]: function 37
scenario commit ka enter                     # [CR]: function 32
scenario ctrl_m ka "ctrl 109"                # [CTRL]+M: function 32 too
scenario backspace kaka backspace            # [BS]: function 39
scenario ctrl_h kaka "ctrl 104"              # [CTRL]+H: function 39 too
scenario left kakaka left                    # [←]: function 42
scenario home kakaka "shift left"            # [SHIFT]+[←]: function 44
scenario end kakaka "shift left" "ctrl 102"  # [CTRL]+F: function 43
scenario convert kanji henkan                # [XFER]: function 1
scenario convert_next kanji space down       # [SPACE], then [↓]: functions 1 and 45
scenario focus kyouhakanjiwokakimasu henkan right   # [→] in Conversion: function 52
scenario expand kyouhakanjiwokakimasu henkan "shift right"  # function 50
scenario convert_commit kanji henkan enter
scenario off ka "ctrl henkan"                # [CTRL]+[XFER]: function 56 from Composition
scenario on_again "" "ctrl henkan" "ctrl henkan"  # and back on from DirectInput
printf '%s' "$script" > "$work/sample.in"
answers="$work/sample.out"
type_keys "$sample_home" "$work/sample.in" "$answers"

check "ka then [f.7]" "$(preedit "${at[katakana]}")" "カ"
check "ka then [CTRL]+I" "$(preedit "${at[ctrl_i]}")" "カ"
check "[CTRL]+U is function 3's in Composition" "$(preedit "${at[hiragana_wins]}")" "か"
check "ka then [ESC]" "$(preedit "${at[cancel]}")" ""
check "ka then [CR]" "$(result "${at[commit]}")" "か"
check "ka then [CTRL]+M" "$(result "${at[ctrl_m]}")" "か"
check "kaka then [BS]" "$(preedit "${at[backspace]}")" "か"
check "kaka then [CTRL]+H" "$(preedit "${at[ctrl_h]}")" "か"
check "[←] moves the cursor" "$(cursor "${at[left]}")" "2"
check "[SHIFT]+[←] goes to the start" "$(cursor "${at[home]}")" "0"
check "[CTRL]+F goes to the end" "$(cursor "${at[end]}")" "3"
differs "[XFER] converts" "$(focused "${at[convert]}")" ""
differs "[↓] gives the next candidate" "$(focused "${at[convert_next]}")" "$(focused $((at[convert_next] - 1)))"
differs "[→] moves the focus" "$(focused "${at[focus]}")" "$(focused $((at[focus] - 1)))"
differs "[SHIFT]+[→] widens the segment" "$(focused "${at[expand]}")" "$(focused $((at[expand] - 1)))"
differs "[CR] commits the conversion" "$(result "${at[convert_commit]}")" ""
check "[CTRL]+[XFER] turns the input off" "$(activated "${at[off]}")" "nil"
check "[CTRL]+[XFER] turns it on from DirectInput" "$(activated "${at[on_again]}")" "t"

# --- Every row does something.

# key_for KEYMAP STATUS COMMAND: the helper's words for a key that runs
# COMMAND in STATUS.
key_for() {
    local key
    key=$(awk -F'\t' -v s="$2" -v c="$3" '$1 == s && $3 == c { print $2; exit }' "$1")
    [ -n "$key" ] && key_words "$key"
}

# probe KEYMAP: a session per row, put in the row's status, then F12, then
# the row's key; what Mozc answers to the key must differ from its answer
# to F12. The rows and the two events go to $work/probes.
probe() {
    local keymap=$1 status key command setup
    script=
    session=0
    : > "$work/probes"
    while IFS=$'\t' read -r status key command; do
        create
        case "$status/$command" in
        DirectInput/*)
            setup=$(key_for "$keymap" Precomposition IMEOff) ;;
        Precomposition/Undo)
            # An undo undoes the commit just before it: the unbound key
            # comes first.
            send f12
            type_romaji ka
            setup=$(key_for "$keymap" Composition Commit) ;;
        Precomposition/InputModeHiragana)
            setup=$(key_for "$keymap" Precomposition InputModeFullKatakana) ;;
        Precomposition/*)
            setup= ;;
        Composition/InputModeHiragana)
            type_romaji kakaka
            setup=$(key_for "$keymap" Composition InputModeFullKatakana) ;;
        Composition/*)
            type_romaji kakaka
            setup=$(key_for "$keymap" Composition MoveCursorLeft) ;;
        Conversion/*)
            type_romaji kyouhakanjiwokakimasu
            setup=$(key_for "$keymap" Composition Convert)
            [ -n "$setup" ] && send "$setup"
            if [ "$command" = InputModeHiragana ]; then
                setup=$(key_for "$keymap" Conversion InputModeFullKatakana)
            else
                setup=$(key_for "$keymap" Conversion SegmentFocusRight)
            fi ;;
        esac
        [ -n "$setup" ] && send "$setup"
        [ "$command" = Undo ] || send f12
        unbound=$event
        send "$(key_words "$key")"
        printf '%s\t%s\t%s\t%s\t%s\n' "$status" "$key" "$command" "$unbound" "$event" >> "$work/probes"
        done_session
    done < <(tail -n +2 "$keymap")
}
check_probes() {
    local name=$1 status key command unbound pressed
    while IFS=$'\t' read -r status key command unbound pressed; do
        if [ -z "$(answer "$pressed")" ] || [ "$(answer "$pressed")" = "$(answer "$unbound")" ]; then
            echo "FAIL: $name: '$status	$key	$command' does nothing in Mozc"
            failed=1
        fi
    done < "$work/probes"
}

probe "$work/sample.tsv"
printf '%s' "$script" > "$work/rows.in"
answers="$work/rows.out"
type_keys "$sample_home" "$work/rows.in" "$answers"
check_probes "the sample's keymap"
rows=$(wc -l < "$work/probes")
check "rows probed in the sample's keymap" "$rows" "$(($(wc -l < "$work/sample.tsv") - 1))"

# The probe itself: a row with a command Mozc does not know and one with a
# key its parser rejects do nothing, and it says so of both.
printf 'status\tkey\tcommand\nComposition\tCtrl x\tNoSuchCommand\nComposition\tNoSuchKey\tCancel\nComposition\tCtrl q\tCancel\n' \
    > "$work/control.tsv"
new_home "$work/control.tsv"
probe "$work/control.tsv"
printf '%s' "$script" > "$work/control.in"
answers="$work/control.out"
type_keys "$home" "$work/control.in" "$answers"
check "the probe's findings in a keymap with two bad rows" \
    "$(check_probes control | cut -f2 | tr '\n' ' ')" "Ctrl x NoSuchKey "

# Three environments that between them bind every key a keymap can name:
# every PC-98 key with each of its seven modifier sets, and every control
# letter that a PC keyboard types, each key once, on the functions that
# have Mozc rows. The slot of each function is found by listing an
# environment whose slot i holds key code i.
probe_line="/KEY="
for ((i = 0; i < 160; i++)); do
    probe_line+=$(printf '00%02XFFFF' "$i")
done
printf '%s\r\n' "$probe_line" > "$work/SLOTS.UCF"
declare -A slot_of
while read -r number code; do
    slot_of[$number]=$((16#$code))
done < <("$exe" -f tsv "$work/SLOTS.UCF" | awk -F'\t' 'NR > 1 { print $2, $7 }')

pool=()
for code in 08 09 0D 1B 20 21 22 23 24 25 26 27 28 29 2A 60 61 62 63 64 65 66 67 68 69 6B; do
    if [ "$code" = 20 ]; then shifts="00 04 10 14 20 30 34"; else shifts="00 05 11 15 21 31 35"; fi
    for shift in $shifts; do pool+=("$shift$code"); done
done
for ((code = 0; code < 31; code++)); do pool+=("$(printf '10%02X' "$code")"); done
mapped=(1 2 3 4 5 6 30 32 36 37 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 59 94 95 96 97 98 104)
next=0
probed=0
for file in 1 2 3; do
    declare -A slots=()
    for number in "${mapped[@]}"; do
        first=${pool[next]:-FFFF}
        second=${pool[next + 1]:-FFFF}
        next=$((next + 2))
        slots[${slot_of[$number]}]=$first$second
    done
    line="/KEY="
    for ((i = 0; i < 160; i++)); do
        line+=${slots[$i]:-FFFFFFFF}
    done
    printf '%s\r\n' "$line" > "$work/ALL$file.UCF"
    unset slots
    "$exe" -f mozc "$work/ALL$file.UCF" > "$work/all$file.tsv" 2> "$work/all$file.notes"
    if [ -s "$work/all$file.notes" ]; then
        echo "FAIL: generated environment $file: bindings left out:"
        head -n 5 "$work/all$file.notes"
        failed=1
    fi
    new_home "$work/all$file.tsv"
    probe "$work/all$file.tsv"
    printf '%s' "$script" > "$work/all$file.in"
    answers="$work/all$file.out"
    type_keys "$home" "$work/all$file.in" "$answers"
    check_probes "generated environment $file"
    probed=$((probed + $(wc -l < "$work/probes")))
done
if [ "$next" -lt "${#pool[@]}" ]; then
    echo "FAIL: only $next of the ${#pool[@]} keys were bound"
    failed=1
fi
echo "probed: $rows rows of the sample's keymap, $probed rows of the generated ones, ${#pool[@]} keys"

[ "$failed" = 0 ] && echo "Mozc does what the keymaps say, on every key they name"
exit "$failed"
