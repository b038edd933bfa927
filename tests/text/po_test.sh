#!/usr/bin/env bash
# The Japanese catalog: msgfmt finds it sound (its formats agree with their
# messages', its header whole), and every text the program marks for
# translation, as xgettext finds them in the sources, has its Japanese form
# there (msgcmp).
# usage: po_test.sh SOURCE_DIR
set -u -o pipefail
src=$1
# Debian: gettext
source "$(dirname "$0")/../shell_support.sh"
require_tools BINDLIST_REQUIRE_GETTEXT msgfmt msgcmp xgettext
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
msgfmt --check --check-format --check-header -o /dev/null "$src/po/ja.po" || { echo "FAIL: msgfmt --check"; failed=1; }
# The marks: tr, tr_format, to_translate, and the reasons of the Mozc
# function table's rows (row's second argument, empty for most rows).
(cd "$src" && find src -name '*.cpp' -o -name '*.hpp' | sort) > "$work/files"
(cd "$src" && xgettext --language=C++ --from-code=UTF-8 --keyword=tr --keyword=tr_format --keyword=to_translate \
    --keyword=row:2 --files-from="$work/files" -o "$work/bindlist.pot") 2>&1 | grep -v -e 'Empty msgid' \
    -e 'gettext("") returns' -e 'meta information' || true
[ -s "$work/bindlist.pot" ] || { echo "FAIL: xgettext found no message"; exit 1; }
msgcmp "$src/po/ja.po" "$work/bindlist.pot" || { echo "FAIL: a message has no Japanese form"; failed=1; }
# Japanese as its readers write it: a parenthesis goes inside the closing
# 。, never after it, and parts are joined by 、 or a line each, never by
# an ASCII "; ".
msgstrs=$(msgcat --no-wrap --force-po "$src/po/ja.po" | sed -n '/^msgstr /,/^$/p')
if grep -n '。 *(' <<< "$msgstrs"; then
    echo "FAIL: a Japanese text puts a parenthesis after 。"
    failed=1
fi
if grep -n '; ' <<< "$msgstrs" | grep -v 'charset=\|plural='; then
    echo "FAIL: a Japanese text joins its parts with an ASCII '; '"
    failed=1
fi
[ "$failed" = 0 ] && echo "the catalog is sound and every message has its Japanese form"
exit "$failed"
