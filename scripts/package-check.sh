#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, starts the installed program from its menu entry's
# command as an ordinary user on Xvfb, closes it the way a window manager does and checks that the user's
# ~/.config/selvora/selvora.ini holds what the run changed; a second run must find it. Checks that the TV
# session is installed and that sway accepts its configuration. Then removes the package. Meant for a fresh
# Debian 12 machine, as root:
#   ../shared/tools/fresh-machine.sh --command scripts/package-check.sh <checkout>
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "package check: run as root (it installs the package)" >&2; exit 2; }
export DEBIAN_FRONTEND=noninteractive

deb=$(scripts/package.sh | tail -n 1)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
# The TV session's compositor is recommended, never required: the program on a desktop needs none of it.
recommends=$(dpkg-deb --field "$deb" Recommends)
depends=$(dpkg-deb --field "$deb" Depends)
for package in sway xwayland; do
    grep -qw "$package" <<<"$recommends" || { echo "package check: FAILED ($package not recommended)"; exit 1; }
    ! grep -qw "$package" <<<"$depends" || { echo "package check: FAILED ($package is a dependency)"; exit 1; }
done

# lintian: errors fail the check; the warnings are listed.
lintian_out=$(lintian --fail-on error "$deb") || { echo "$lintian_out"; echo "package check: FAILED (lintian errors)"; exit 1; }
echo "${lintian_out:-lintian: nothing to report}"
warnings=$(grep -c '^W: ' <<<"$lintian_out" || true)

apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
[ -x /usr/bin/selvora ] || { echo "package check: FAILED (no /usr/bin/selvora)"; exit 1; }

# What the check itself needs to play the desktop: an X server and an X client library for Python.
apt-get install -y -qq --no-install-recommends xvfb python3-xlib >/dev/null

user=selvora-viewer
id -u "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
rm -rf "$home/.config/selvora"
command=$(sed -n 's/^Exec=//p' /usr/share/applications/selvora.desktop)
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    python3 "$PWD/scripts/package-check-session.py" "$command"

[ ! -e /usr/bin/selvora.ini ] || { echo "package check: FAILED (settings written beside the program)"; exit 1; }
[ "$(stat -c %U "$home/.config/selvora/selvora.ini")" = "$user" ] ||
    { echo "package check: FAILED (settings file not the user's)"; exit 1; }

# The TV session: its command, a session entry that validates and names it, and a sway configuration that sway
# itself accepts. sway -C creates a backend and drops root first, so it runs as the user, headless.
session_entry=/usr/share/wayland-sessions/selvora.desktop
sway_config=/usr/share/selvora/session/sway.conf
[ -x /usr/bin/selvora-session ] && [ -s "$session_entry" ] && [ -s "$sway_config" ] ||
    { echo "package check: FAILED (the TV session is not installed)"; exit 1; }
# What the check needs beside the package: the recommended compositor and the desktop's validator.
apt-get install -y -qq --no-install-recommends sway xwayland desktop-file-utils >/dev/null
desktop-file-validate "$session_entry" || { echo "package check: FAILED (the session entry does not validate)"; exit 1; }
grep -qx 'Exec=selvora-session' "$session_entry" ||
    { echo "package check: FAILED (the session entry does not start selvora-session)"; exit 1; }
runtime=$(mktemp -d)
chown "$user" "$runtime"
chmod 700 "$runtime"
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -C -c "$sway_config" ||
    { echo "package check: FAILED (sway does not accept $sway_config)"; exit 1; }
rm -rf "$runtime"

apt-get remove -y -qq selvora >/dev/null
[ ! -e /usr/bin/selvora ] && [ ! -e /usr/share/applications/selvora.desktop ] && [ ! -e /usr/bin/selvora-session ] &&
    [ ! -e /usr/share/wayland-sessions/selvora.desktop ] ||
    { echo "package check: FAILED (files left after removal)"; exit 1; }
echo "package check: passed ($(basename "$deb"), lintian: 0 errors, $warnings warnings; settings in ~/.config/selvora/selvora.ini; TV session installed, its sway configuration accepted)"
