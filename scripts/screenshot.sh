#!/usr/bin/env bash
# Takes the README's screenshot: the built program on a private X server, listing a folder of nicely named
# media files, with the selection moved a few rows down. Builds nothing.
#
#   scripts/screenshot.sh build/selvora docs/screenshot.png
#
# Needs: xvfb, xdotool, imagemagick (import), fonts-ipafont-gothic and fonts-dejavu-core for the real look.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <built selvora binary> <output.png>" >&2
    exit 2
fi
exe=$(realpath -- "$1")
out=$(realpath -m -- "$2")
if [[ ! -x $exe ]]; then
    echo "$0: $exe is not an executable; build the selvora target first" >&2
    exit 1
fi
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || {
        echo "$0: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2
        exit 1
    }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/selvora-demo.XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
    if [[ -n $program_pid ]]; then
        kill -KILL "$program_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf -- "$work"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The folder the picture shows; the program lists ".." first and sorts the rest itself.
home="$work/home"
media="$home/Videos"
mkdir -p "$home/.config" "$media/Concerts" "$work/runtime"
chmod 700 "$work/runtime"
for name in \
    "Holiday in Kyoto 2024.mp4" \
    "Grandma's 90th Birthday.mp4" \
    "Northern Lights Timelapse.mov" \
    "Cooking with Anna - Episode 12.mp4" \
    "Match Day Highlights.ts" \
    "Wedding Speech - Uncle Tom.avi" \
    "Harbour at Dawn.jpg" \
    "Summer Garden Panorama.jpeg" \
    "Sunday Jazz Session.mp3" \
    "Rain on the Roof.wav" \
    "Old Film Reel 1968.wmv"; do
    : >"$media/$name"
done

# The window shows the folder's full path, and a temporary folder's random name reads badly in the picture.
# Where unprivileged user namespaces are allowed (Debian's default), the program gets a private mount of the
# work folder's home at /home/anna, which nobody else sees; elsewhere it shows the temporary path.
shown_home="$home"
private_home=()
if unshare --user --map-root-user --mount true 2>/dev/null; then
    shown_home=/home/anna
    # shellcheck disable=SC2016 # expanded by the inner shell
    private_home=(unshare --user --map-root-user --mount sh -c \
        'mount -t tmpfs tmpfs /home && mkdir /home/anna && mount --bind "$1" /home/anna && shift && exec "$@"' \
        sh "$home")
fi

# The program keeps its settings beside itself, so it runs from a copy in the work folder.
cp -- "$exe" "$work/selvora"
cat >"$work/selvora.ini" <<EOF
[Log]
cur_folder_no=2
cur_folder=$shown_home/Videos
cur_file_no=1
[Setting]
folder2=$shown_home/Videos
EOF

# Two files watched before, so that the picture shows their marks.
mkdir -p "$home/.local/state/selvora"
printf 'Selvora opened files 1\n%s\0%s\0' "$shown_home/Videos/Cooking with Anna - Episode 12.mp4" \
    "$shown_home/Videos/Harbour at Dawn.jpg" >"$home/.local/state/selvora/opened-files"

# A private X server on a display it picks itself; it writes the number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >"$work/Xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || {
    echo "$0: Xvfb did not start:" >&2
    cat "$work/Xvfb.log" >&2
    exit 1
}
display=":$(tr -d '[:space:]' <"$work/display")"

# Nothing of the caller's desktop may leak in: its display, session bus, theme or scaling.
env -u WAYLAND_DISPLAY -u XAUTHORITY -u SESSION_MANAGER -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
    -u QT_QPA_PLATFORMTHEME -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u XDG_STATE_HOME \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$shown_home" XDG_CONFIG_HOME="$shown_home/.config" \
    XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-session-bus" \
    "${private_home[@]}" "$work/selvora" </dev/null >"$work/selvora.log" 2>&1 &
# unshare and the inner shell exec into the program, so this is its process id.
program_pid=$!

export DISPLAY="$display"
window=""
find_window() { window=$(xdotool search --all --onlyvisible --pid "$program_pid" --name '^Selvora$' 2>/dev/null | head -n 1) && [[ -n $window ]]; }
wait_for 20 find_window || {
    echo "$0: the program showed no window:" >&2
    cat "$work/selvora.log" >&2
    exit 1
}

# There is no window manager to give the window the focus.
xdotool windowfocus --sync "$window"
xdotool key --delay 60 Down Down Down
# Let the last key's repaint reach the screen.
sleep 1

eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p -- "$(dirname -- "$out")"
import -display "$display" -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"

# SIGTERM takes the program's normal close path.
kill -TERM "$program_pid"
(sleep 10 && kill -KILL "$program_pid" 2>/dev/null && echo "$0: the program did not end on SIGTERM" >&2) &
watchdog=$!
status=0
wait "$program_pid" || status=$?
kill "$watchdog" 2>/dev/null || true
program_pid=""
((status == 0)) || echo "$0: the program ended with status $status" >&2
echo "wrote $out (${WIDTH}x${HEIGHT})"
