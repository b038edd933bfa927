#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs the installed program on
# the sample, and checks the packages' metadata and contents; with PAGE,
# the build installs that page too.
# usage: install_test.sh CMAKE BUILD_DIR SAMPLE VERSION [PAGE]
set -u
cmake=$1
build=$2
sample=$3
version=$4
page=${5:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
source "$(dirname "$0")/shell_support.sh"

"$cmake" --install "$build" --prefix "$prefix/usr" > "$prefix/install.log" || fail "cmake --install failed"
[ -x "$prefix/usr/bin/bindlist" ] || fail "no bin/bindlist"
[ -f "$prefix/usr/share/man/man1/bindlist.1.gz" ] || fail "no share/man/man1/bindlist.1.gz"
gzip -t "$prefix/usr/share/man/man1/bindlist.1.gz" 2>/dev/null || fail "the manual is not gzipped"
gzip -t "$prefix/usr/share/man/ja/man1/bindlist.1.gz" 2>/dev/null || fail "no gzipped Japanese manual in share/man/ja/man1"
grep -q 'MIT License' "$prefix/usr/share/doc/bindlist/copyright" || fail "no copyright file with the licence"
[ -f "$prefix/usr/share/doc/bindlist/changelog.gz" ] || fail "no changelog.gz"
[ -f "$prefix/usr/share/bash-completion/completions/bindlist" ] || fail "no bash completion"
[ -f "$prefix/usr/share/zsh/vendor-completions/_bindlist" ] || fail "no zsh completion"
[ ! -e "$prefix/usr/share/lintian" ] || fail "cmake --install put the .deb's lintian override in the prefix"
if [ -n "$page" ]; then
    cmp -s "$page" "$prefix/usr/share/bindlist/bindlist.html" || fail "the page is not installed as share/bindlist/bindlist.html"
    grep -q 'usr/share/bindlist/bindlist\.html' "$(dirname "$0")/../man/bindlist.1" ||
        fail "the manual does not name the page's path"
fi

"$prefix/usr/bin/bindlist" "$sample" > "$prefix/out" 2> "$prefix/err"
status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
[ ! -s "$prefix/err" ] || fail "the installed program wrote to the error stream"
lines=$(grep -c $'\r$' "$prefix/out")
[ "$lines" -eq 128 ] || fail "the installed program listed $lines CR LF lines, not 128"

# The packages, made into a folder of their own.
if (cd "$build" && cpack -G TGZ -B "$prefix/packages" > "$prefix/cpack.log" 2>&1); then
    for file in bin/bindlist share/doc/bindlist/copyright share/man/man1/bindlist.1.gz \
        share/man/ja/man1/bindlist.1.gz share/bash-completion/completions/bindlist; do
        tar -tzf "$prefix/packages/bindlist-$version-Linux.tar.gz" | grep -q "$file\$" || fail "the .tar.gz lacks $file"
    done
    ! tar -tzf "$prefix/packages/bindlist-$version-Linux.tar.gz" | grep -q lintian || fail "the .tar.gz holds the lintian override"
else
    fail "cpack -G TGZ failed: $(cat "$prefix/cpack.log")"
fi
if command -v dpkg-deb > /dev/null; then
    if (cd "$build" && cpack -G DEB -B "$prefix/packages" > "$prefix/cpack.log" 2>&1); then
        deb=$(ls "$prefix"/packages/bindlist_"$version"_*.deb)
        [ "$(dpkg-deb -f "$deb" Package)" = bindlist ] || fail "the .deb's Package field"
        [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the .deb's Version field"
        [ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "the .deb's Section field"
        [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the .deb has no Maintainer"
        [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "the .deb has no Description"
        [ "$(dpkg-deb -f "$deb" Suggests)" = "mtools, mozc-utils-gui, librsvg2-bin" ] ||
            fail "the .deb's Suggests field: $(dpkg-deb -f "$deb" Suggests)"
        dpkg-deb -c "$deb" | grep -q './usr/bin/bindlist$' || fail "the .deb lacks usr/bin/bindlist"
        for file in usr/share/man/man1/bindlist.1.gz usr/share/man/ja/man1/bindlist.1.gz usr/share/doc/bindlist/copyright \
            usr/share/doc/bindlist/changelog.gz usr/share/bash-completion/completions/bindlist \
            usr/share/zsh/vendor-completions/_bindlist \
            usr/share/lintian/overrides/bindlist ${page:+usr/share/bindlist/bindlist.html}; do
            dpkg-deb -c "$deb" | grep -q "./$file\$" || fail "the .deb lacks $file"
        done
        # A distribution's checker finds nothing at error or warning level.
        if command -v lintian > /dev/null; then
            # Its caches (MLDBM files) go into the test's own folder,
            # which goes with it.
            mkdir -p "$prefix/tmp"
            TMPDIR=$prefix/tmp lintian --fail-on error,warning "$deb" > "$prefix/lintian.log" 2>&1 ||
                fail "lintian: $(grep -v 'root privileges' "$prefix/lintian.log")"
        else
            echo "skipped lintian: not installed"
        fi
    else
        fail "cpack -G DEB failed: $(cat "$prefix/cpack.log")"
    fi
else
    echo "skipped the .deb: no dpkg-deb here"
fi
[ "$failed" -eq 0 ] && echo "install and packages: ok"
exit "$failed"
