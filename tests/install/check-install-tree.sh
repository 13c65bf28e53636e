#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop finds there: the program, a valid menu
# entry, the icon in every size, valid software-centre metadata, a manual page that renders, the remote's
# keymap.
#   tests/install/check-install-tree.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/selvora share/applications/selvora.desktop share/icons/hicolor/scalable/apps/selvora.svg \
    share/metainfo/io.github.selvora.Selvora.metainfo.xml share/man/man1/selvora.1.gz \
    share/selvora/selvora_rc6_mce.toml share/doc/selvora/copyright share/doc/selvora/changelog.gz; do
    [ -s "$prefix/$file" ] || fail "$file is missing"
done
[ -x "$prefix/bin/selvora" ] || fail "bin/selvora is not executable"
"$prefix/bin/selvora" --version | grep -qx 'selvora [0-9.]*' || fail "the installed program does not answer --version"

# Each PNG is a PNG of its folder's size: width and height are the big-endian words at bytes 16 and 20.
for size in 16 22 24 32 48 64 128 256 512; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/selvora.png"
    [ -s "$png" ] || fail "the ${size}x${size} icon is missing"
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
    dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
    [ "$dimensions" = "$size $size" ] || fail "$png is $dimensions, not $size $size"
done

desktop-file-validate "$prefix/share/applications/selvora.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=selvora' "$prefix/share/applications/selvora.desktop" || fail "the menu entry does not start selvora"
grep -qx 'Icon=selvora' "$prefix/share/applications/selvora.desktop" || fail "the menu entry does not name our icon"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.selvora.Selvora.metainfo.xml" ||
    fail "appstreamcli validate"

# Rendered as a person reads it; groff's warnings (a bad macro, an unknown escape) fail the check.
page=$(MANWIDTH=80 MAN_KEEP_STDERR=1 man --warnings -l "$prefix/share/man/man1/selvora.1.gz" 2>"$prefix/man.err")
[ ! -s "$prefix/man.err" ] || fail "man reports: $(cat "$prefix/man.err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT; do
    grep -q "^$section" <<<"$page" || fail "the manual page has no $section section"
done
grep -q 'selvora/selvora.ini' <<<"$page" || fail "the manual page does not say where the settings live"
echo "install tree under $prefix: all checks passed"
