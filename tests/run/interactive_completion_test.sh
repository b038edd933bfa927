#!/usr/bin/env bash
# The completions as a user meets them: an interactive bash, and zsh where
# it is installed, each on a pseudo-terminal (script(1)), typed into key by
# key, TAB included; then Enter runs the line, and the words it ran with
# are what the completion made of what was typed. A "bindlist" first on
# the PATH prints its arguments, and hands --complete to the program.
# usage: interactive_completion_test.sh COMPLETION_FOLDER EXAMPLES_FOLDER BINDLIST
set -u
completions=$(realpath "$1")
examples=$(realpath "$2")
program=$(realpath "$3")
source "$(dirname "$0")/../shell_support.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
require_tools BINDLIST_REQUIRE_SCRIPT script

mkdir -p "$work/bin" "$work/here/keys dir" "$work/home"
cat > "$work/bin/bindlist" <<EOF
#!/bin/sh
[ "\$1" = --complete ] && exec "$program" "\$@"
printf 'ran[%s]\n' "\$@"
EOF
chmod +x "$work/bin/bindlist"
cp "$examples/SAMPLE.HDI" "$work/here/MYHDD.HDI"
cp "$examples/SAMPLE.UCF" "$work/here/keys dir/KEYS.UCF"
printf 'x' > "$work/here/notes.txt"

# What a user types, one case a line: the keys (TAB as \t), then, each
# after a |, the words the line must run with.
cases=(
    $'bindlist -u MYH\t|-u|MYHDD.HDI::'
    $'bindlist -u myh\tat\t|-u|MYHDD.HDI::ATOK/'
    $'bindlist -u MYHDD.HDI::at\t|-u|MYHDD.HDI::ATOK/'
    $'bindlist -u MYHDD.HDI::ATOK/s\t|-u|MYHDD.HDI::ATOK/SAMPLE.UCF'
    $'bindlist -u MYHDD.HDI::\\\\at\t|-u|MYHDD.HDI::\\ATOK\\'
    $'bindlist -u ke\tK\t|-u|keys dir/KEYS.UCF'
    $'bindlist --form\tj\t MYHDD.HDI::|--format=json|MYHDD.HDI::'
    $'bindlist -f m\t MYHDD.HDI::|-f|mozc|MYHDD.HDI::'
)

# drive NAME COMMAND: types each case's keys and Enter into COMMAND on a
# pseudo-terminal, a line at a time, slowly enough that the shell has
# read each before the next; then checks the words each line ran with.
drive() {
    local name=$1 command=$2 entry got want= word
    local -a words
    got=$({
        sleep 1
        for entry in "${cases[@]}"; do
            printf '%s\n' "${entry%%|*}"
            sleep 0.3
        done
        printf 'exit\n'
        sleep 1
    } | HOME="$work/home" PATH="$work/bin:$PATH" TERM=dumb script -q -e -c "$command" /dev/null 2>&1 |
        tr -d '\r' | grep -a '^ran\[' | tr '\n' ' ')
    for entry in "${cases[@]}"; do
        IFS='|' read -r -a words <<< "${entry#*|}"
        for word in "${words[@]}"; do
            want+="ran[$word] "
        done
    done
    [ "$got" = "$want" ] || fail "$name: the lines ran with
  $got
not
  $want"
}

cd "$work/here" || exit 1
cat > "$work/bashrc" <<EOF
PS1='$ '
bind 'set bell-style none'
bind 'set enable-bracketed-paste off'
[ -f /usr/share/bash-completion/bash_completion ] && source /usr/share/bash-completion/bash_completion
source "$completions/bindlist"
EOF
drive bash "bash --noprofile --rcfile $work/bashrc -i"

if command -v zsh > /dev/null || [ -n "${BINDLIST_REQUIRE_ZSH:-}" ]; then
    mkdir "$work/zdot"
    cat > "$work/zdot/.zshrc" <<EOF
PROMPT='$ '
unsetopt beep
fpath=("$completions" \$fpath)
autoload -Uz compinit
compinit -u -d "$work/zdot/.zcompdump"
EOF
    ZDOTDIR="$work/zdot" drive zsh "zsh -i"
    # The options' descriptions in the user's language.
    shown=$({
        sleep 1
        printf 'bindlist --s\t'
        sleep 1
        printf '\t'
        sleep 1
        printf '\003'
        sleep 0.5
        printf 'exit\n'
        sleep 0.5
    } | env -u LC_ALL -u LC_MESSAGES -u LANGUAGE ZDOTDIR="$work/zdot" HOME="$work/home" PATH="$work/bin:$PATH" \
        LANG=ja_JP.UTF-8 TERM=dumb \
        script -q -e -c "zsh -i" /dev/null 2>&1 | tr -d '\r')
    # (zsh cuts a description to the terminal's width: its first words.)
    grep -q -- '--sjis *-- 端末に' <<< "$shown" ||
        fail "zsh: under ja_JP.UTF-8 the options are not described in Japanese: $shown"
else
    echo "skipped zsh: not installed"
fi
[ "$failed" -eq 0 ] && echo "completion as typed: ok"
exit "$failed"
