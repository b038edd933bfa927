#!/usr/bin/env bash
# The bash completion: options, the values of --format, and files in
# either case, with bash-completion's helpers where they are installed and
# without them; inside a disk image, what the program says completes the
# word, where the program is given.
# usage: completion_test.sh COMPLETION EXAMPLES_FOLDER [BINDLIST]
set -u
completion=$(realpath "$1")
examples=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${3:-}" ]; then
    mkdir "$work/bin"
    ln -s "$(realpath "$3")" "$work/bin/bindlist"
    export PATH="$work/bin:$PATH"
fi
cp -r "$examples" "$work/examples"
printf 'x' > "$work/examples/notes.txt"
mkdir "$work/packed"
tar -czf "$work/packed/set.tgz" -C "$examples" SAMPLE.HDI SAMPLE.UCF
mkdir "$work/my dir" "$work/home"
cp "$examples/SAMPLE.UCF" "$work/my dir/KEYS.UCF"
cp "$examples/SAMPLE.UCF" "$work/home/HOME.UCF"
cp "$examples/SAMPLE.UCF" "$work/-x.UCF"
cp "$examples/SAMPLE.UCF" "$work/KEYS.UCF"
cd "$work" || exit 1
failed=0
helpers=/usr/share/bash-completion/bash_completion

# complete WITH_HELPERS WORD...: what the completion offers for the last
# word, the words as readline hands them over (a blank or quote in a word
# still escaped or quoted as typed).
complete_words() {
    HOME="$work/home" bash --norc --noprofile -c '
        [ "$1" = yes ] && source "$2"
        source "$3"
        shift 3
        COMP_WORDS=(bindlist "$@")
        COMP_CWORD=$#
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _bindlist
        [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort' \
        completion "$1" "$helpers" "$completion" "${@:2}"
}

expect() {
    local with=$1 what=$2 expected=$3 got
    shift 3
    got=$(complete_words "$with" "$@" | tr '\n' ' ')
    if [ "$got" != "$expected" ]; then
        echo "FAIL ($with bash-completion): $what: offers '$got', not '$expected'"
        failed=1
    fi
}

for with in no yes; do
    if [ "$with" = yes ] && [ ! -f "$helpers" ]; then
        echo "skipped the cases with bash-completion's helpers: not installed"
        continue
    fi
    expect $with "--fo completes to --format=" "--format= " "--fo"
    expect $with "the values of --format" "tsv " --format t
    expect $with "mozc among them" "mozc " -f m
    expect $with "any file for --mozc-base, a keymap" "examples/notes.txt " --mozc-base examples/n
    expect $with "files in another case, a disk image among them" "examples/SAMPLE.HDI examples/SAMPLE.UCF " "examples/s"
    expect $with "folders" "examples " "exa"
    expect $with "any file, whatever its name" "examples/notes.txt " "examples/n"
    expect $with "a lone - offers the options, not a file -x.UCF" \
        "-- --dereference-recursive --format= --help --jobs= --mozc-base= --recursive --sjis --svg-width= --utf-8 --verbose --version --wide-ambiguous -R -V -f -h -j -r -u -v " "-"
    expect $with "after --, a file that begins with -" "-x.UCF " -- -
    # bash-completion splits such a word itself and completes the value.
    one_word=$([ "$with" = yes ] && echo "json " || echo "--format=json ")
    expect $with "the values after --format=, one word" "$one_word" "--format=j"
    expect $with "the values after --format=, three words" "json " --format = j
    expect $with "a folder with a blank in its name" "my dir/KEYS.UCF " 'my\ dir/'
    expect $with "a word in double quotes" "KEYS.UCF " '"K'
    expect $with "a word in single quotes" "my dir/KEYS.UCF " "'my dir/"
    expect $with "the home folder" "~/HOME.UCF " '~/'
    if [ -n "${3:-}" ]; then
        # Each answer is handed back from the word's last ':' on, where
        # readline's word begins.
        expect $with "the folders of an image's root" "ATOK/ " -u "examples/SAMPLE.HDI::"
        expect $with "a folder by the start of its name, in any case" "ATOK/ " -u "examples/SAMPLE.HDI::at"
        expect $with "the *.UCF files in a folder" "ATOK/SAMPLE.UCF " -u "examples/SAMPLE.HDI::ATOK/"
        expect $with "a volume's folders" "ATOK/ " -u "examples/SAMPLE.HDI::1:"
        expect $with "nothing for a volume the image lacks" "" -u "examples/SAMPLE.HDI::2:"
        expect $with "nothing in a file that is no image" "" -u "examples/SAMPLE.UCF::"
        # In an archive: its *.UCF members, and each other member with
        # "::" to go on into it; then inside a member that is an image.
        expect $with "an archive's members" "SAMPLE.HDI:: SAMPLE.UCF " -u "packed/set.tgz::"
        expect $with "a member by the start of its name, in any case" "SAMPLE.UCF " -u "packed/set.tgz::sample.u"
        expect $with "the folders of an image in an archive" "ATOK/ " -u "packed/set.tgz::SAMPLE.HDI::"
    fi

done
[ "$failed" = 0 ] && echo "completion: all cases passed"
exit "$failed"
