#!/usr/bin/env bash
# Installs the Debian packages a build, a run or the tests need, and only those that are missing.
#   scripts/install-deps.sh build|run|headless|test-build|test|soak|fuzz|package
# headless is the X server of its own that run.sh names where there is no display; test-build is what building
# the tests needs; test adds what running them needs; soak is what scripts/soak.sh drives the program with;
# package is what building and checking the Debian package needs.
set -euo pipefail

build=(cmake ninja-build clang lld qt6-base-dev libsdl2-dev libxcb1-dev libxkbcommon-dev libspeechd-dev libfontconfig-dev pkg-config
    librsvg2-bin)
run=(fonts-ipafont-gothic fonts-dejavu-core xdg-utils file xauth libsdl2-2.0-0 qt6-wayland)
headless=(xvfb xauth)
test_build=(libx11-dev libxtst-dev pkg-config libfuse3-dev libclang-rt-14-dev)
test=(xvfb dbus-daemon dbus-bin libglib2.0-bin ir-keytable fuse3 openbox x11-xserver-utils desktop-file-utils
    appstream man-db util-linux speech-dispatcher speech-dispatcher-audio-plugins
    at-spi2-core python3-pyatspi llvm-14 sway xwayland foot wtype jq xdg-desktop-portal mutter kwin-wayland)
soak=(xvfb openbox xdotool x11-utils fuse3 util-linux)
fuzz=(clang libclang-rt-14-dev)
package=(dpkg-dev lintian)

case "${1:-}" in
build) wanted=("${build[@]}") ;;
run) wanted=("${build[@]}" "${run[@]}") ;;
headless) wanted=("${headless[@]}") ;;
test-build) wanted=("${build[@]}" "${test_build[@]}") ;;
test) wanted=("${build[@]}" "${test_build[@]}" "${run[@]}" "${test[@]}") ;;
soak) wanted=("${build[@]}" "${run[@]}" "${soak[@]}") ;;
fuzz) wanted=("${build[@]}" "${fuzz[@]}") ;;
package) wanted=("${build[@]}" "${package[@]}") ;;
*)
    echo "usage: $0 build|run|headless|test-build|test|soak|fuzz|package" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
# Without a sync after every file dpkg unpacks in a fraction of the time; the price is a package that may need
# installing again should the machine lose power while it unpacks.
"${sudo[@]}" apt-get install -y -qq --no-install-recommends -o Dpkg::Options::=--force-unsafe-io \
    "${missing[@]}" >/dev/null
