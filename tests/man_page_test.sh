#!/usr/bin/env bash
# A manual page, the English one or a translation (the language from its
# folder, man/ja/): groff finds nothing to warn about, also at 80 columns,
# it carries the project's version, it has the sections a manual page
# needs, and its EXIT STATUS names every status the program ends with.
# usage: man_page_test.sh MANPAGE VERSION
set -u
page=$1
version=$2
source "$(dirname "$0")/shell_support.sh"

# The sections' names, in the page's language; groff reads a translation's
# UTF-8 through preconv (-k).
sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO")
groff=(groff -man)
case $page in
*/ja/*)
    sections=(名前 書式 説明 オプション 終了ステータス 例 関連項目)
    groff=(groff -k -man -Tutf8)
    ;;
esac
options_section=${sections[3]}
status_section=${sections[4]}
examples_section=${sections[5]}
see_also=${sections[6]}

warnings=$("${groff[@]}" -ww -z "$page" 2>&1; "${groff[@]}" -Tutf8 -rLL=80n -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
grep -q "^\.TH BINDLIST 1 .*\"bindlist $version\"" "$page" || fail "the .TH line does not name version $version"
for section in "${sections[@]}"; do
    grep -q "^\.SH \"\?$section\"\?\$" "$page" || fail "no $section section"
done
statuses=$(sed -n "/^\.SH $status_section/,/^\.SH/p" "$page" | grep -A1 '^\.TP' | grep '^\.B ' | cut -d' ' -f2 | tr '\n' ' ')
[ "$statuses" = "0 1 2 64 134 255 " ] || fail "EXIT STATUS lists '$statuses', not 0 1 2 64 134 255"
grep -q 'iconv \\-f CP932 \\-t UTF\\-8' "$page" || fail "no iconv example"
# Every option the program knows is in OPTIONS.
for option in '\\-u' '\\-\\-utf\\-8' '\\-\\-utf8' '\\-\\-sjis' '\\-\\-format' '\\-\\-wide\\-ambiguous' '\\-\\-mozc\\-base' \
    '\\-v' '\\-\\-verbose' '\\-\\-help' '\\-\\-version' '\\-\\-recursive' '\\-\\-dereference\\-recursive' \
    '\\-\\-jobs'; do
    sed -n "/^\.SH $options_section/,/^\.SH $status_section/p" "$page" | grep -q -- "$option" ||
        fail "$options_section lacks $option"
done
# At 80 columns nothing runs past the edge, counted as a terminal shows it
# (a Japanese character takes two). Japanese breaks between its characters
# as Japanese pages do: no space after 、 or 。 where the source line ends,
# no word hyphenated.
page_text=$("${groff[@]}" -Tutf8 -rLL=80n -P-cbou "$page" 2>/dev/null)
if [ "$(LC_ALL=C.UTF-8 wc -L <<< "$page_text")" -gt 80 ]; then
    while IFS= read -r line; do
        [ "$(LC_ALL=C.UTF-8 wc -L <<< "$line")" -le 80 ] || fail "wider than 80 columns: $line"
    done <<< "$page_text"
fi
case $page in
*/ja/*)
    ! grep -n '[、。] ' <<< "$page_text" || fail "a space after 、 or 。 (above)"
    ! grep -n '‐$' <<< "$page_text" || fail "a word is hyphenated (above)"
    ;;
esac
# Each example comes out on an 80-column terminal as its source line reads:
# not filled into its neighbours, not broken, no hyphen made a U+2010.
rendered=$("${groff[@]}" -Tutf8 -rLL=80n -P-cbou "$page" 2>/dev/null | sed -n "/^$examples_section\$/,/^$see_also/p" |
    sed 's/^ *//')
examples=0
while IFS= read -r line; do
    text=$(printf '%s' "${line#.B }" | sed 's/\\%//; s/\\-/-/g; s/\\e/\\/g; s/\\(aq/'"'"'/g; s/\\(dq/"/g')
    examples=$((examples + 1))
    grep -qxF -- "$text" <<< "$rendered" || fail "the example '$text' does not render as one line of its own"
done < <(sed -n "/^\.SH $examples_section\$/,/^\.SH $see_also/p" "$page" | grep '^\.B ')
[ "$examples" -ge 6 ] || fail "only $examples examples found"
[ "$failed" -eq 0 ] && echo "man page: ok"
exit "$failed"
