#!/usr/bin/env bash
# Runs the installed TV session as a display manager would, on a headless sway, as an ordinary user, and
# checks what it promises: Selvora comes up focused at its own size in the middle (twice that on a wide
# output) and is started again after a crash; a player fills the output; the Home key, the settings' home_key
# and a second start bring Selvora forward from a player, also from one in full screen, and keys reach it;
# the way out ends Selvora normally, with its settings saved, and the session with it.
#   tests/session/check-tv-session.sh <build folder>
set -euo pipefail
build=$(readlink -f "$1")

fail() {
    echo "FAIL: $*" >&2
    [ -z "${work:-}" ] || { echo "--- session log (last lines)" >&2; tail -n 40 "$work/session.log" >&2 || true; }
    exit 1
}
for tool in sway Xwayland foot wtype jq swaymsg setpriv; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh test installs it"
done

work=$(mktemp -d /tmp/selvora-tv-session-XXXXXX)
session=
cleanup() {
    [ -z "$session" ] || kill -KILL -- "-$session" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
chmod -R a+rX "$work/prefix"

entry=$work/prefix/share/wayland-sessions/selvora.desktop
[ -s "$entry" ] || fail "the session's desktop entry is not installed"
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$work/prefix/bin/$exec_line" ] || fail "the session's command $exec_line is not in bin/"

# sway will not run as root: as root the session runs as nobody, in a home and a runtime folder of its own.
home=$work/home
mkdir -p "$home/.config/selvora" "$home/videos" "$work/run"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
touch "$home/videos/a.mp4" "$home/videos/b.mp4" "$home/videos/c.mp4"
cat >"$home/.config/selvora/selvora.ini" <<EOF
[Setting]
folder1=$home/videos
home_key=F20
[Log]
cur_folder_no=1
cur_folder=$home/videos
cur_file_no=1
EOF
[ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$home" "$work/run"
chmod 700 "$work/run"

environment=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work/run"
    LANG=C.UTF-8 WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1)
setsid "${as_user[@]}" "${environment[@]}" "$work/prefix/bin/$exec_line" >"$work/session.log" 2>&1 </dev/null &
session=$!

# Every wait below ends on its condition; the deadline only keeps a broken session from hanging the test.
deadline_seconds=20
until_true() {
    local what=$1
    shift
    local end=$((SECONDS + deadline_seconds))
    until "$@"; do
        kill -0 "$session" 2>/dev/null || fail "the session ended while waiting for: $what"
        ((SECONDS < end)) || fail "no $what within ${deadline_seconds} s"
        sleep 0.02
    done
}
socket_there() { compgen -G "$work/run/sway-ipc.*.sock" >/dev/null; }
until_true "sway IPC socket in the runtime folder" socket_there
socket=$(compgen -G "$work/run/sway-ipc.*.sock")
client=("${as_user[@]}" env XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$socket")
sway_ask() { "${client[@]}" swaymsg "$@"; }
type_keys() { "${client[@]}" wtype "$@"; }

# The windows as a JSON array: each one's program, focus, size and place, full screen or not, and whether it
# is on top. jq -e on a stream that is empty succeeds, so every check asks a question of the whole array.
windows() {
    sway_ask -t get_tree | jq -c '[.. | objects | select(.type == "workspace" and .name != "__i3_scratch")
        | .floating_nodes as $stack | $stack | to_entries[]
        | .value + {top: (.key == ($stack | length) - 1)}
        | {name, app: (.app_id // .window_properties.class), pid, focused, fullscreen: .fullscreen_mode, border,
           rect, top}]'
}
windows_have() { windows | jq -e "$@" >/dev/null; }
selvora_pid() { windows | jq '[.[] | select(.app == "selvora" and .name == "Selvora")][0].pid'; }
focused_is() { windows_have --arg app "$1" 'any(.[]; .focused and .app == $app and .top)'; }
output_rect() { sway_ask -t get_outputs | jq -c '.[] | select(.active) | .rect'; }
milliseconds() { date +%s%3N; }

until_true "focused Selvora" focused_is selvora
[ "$(sway_ask -t get_bar_config | jq length)" = 0 ] || fail "the session shows a bar"

# Started again after a crash, within 5 s, and placed for the output it finds: at its own size in the middle,
# twice that (by Qt) on an output wider than 2560 pixels.
restart_on() {
    local mode=$1 width=$2 height=$3
    sway_ask -q "output * mode --custom $mode" || fail "cannot set the output to $mode"
    local old
    old=$(selvora_pid)
    local killed
    killed=$(milliseconds)
    kill -KILL "$old"
    new_selvora() { windows_have --argjson old "$old" 'any(.[]; .app == "selvora" and .pid != $old and .focused)'; }
    until_true "Selvora started again after SIGKILL" new_selvora
    local took=$(($(milliseconds) - killed))
    ((took <= 5000)) || fail "Selvora was started again only after $took ms"
    echo "started again after a crash in $took ms on $mode"
    local output
    output=$(output_rect)
    windows_have --argjson out "$output" --argjson w "$width" --argjson h "$height" 'any(.[];
        .app == "selvora" and .rect.width == $w and .rect.height == $h and .border == "none"
        and .rect.x == $out.x + (($out.width - $w) / 2 | floor) and .rect.y == $out.y + (($out.height - $h) / 2 | floor))' ||
        fail "Selvora on $mode is not ${width}x${height} in the middle: $(windows)"
}
restart_on 3840x2160 3552 1680
restart_on 1920x1080 1776 840

player=0
# A player started as the desktop would: it takes the focus and fills the output; full_screen makes it ask for
# full screen itself.
start_player() {
    player=$((player + 1))
    sway_ask -q exec "foot $* --app-id=player$player sleep 600"
    until_true "focused player$player" focused_is "player$player"
    windows_have --arg app "player$player" --argjson out "$(output_rect)" \
        'any(.[]; .app == $app and .rect == $out and .border == "none")' ||
        fail "player$player does not fill the output: $(windows)"
}

# One call to wtype is one fresh virtual keyboard, whose first key is lost: F13 goes first and means nothing.
forward_with() {
    local what=$1
    shift
    local started
    started=$(milliseconds)
    "$@"
    until_true "Selvora forward after $what" focused_is selvora
    local took=$(($(milliseconds) - started))
    echo "$what: Selvora focused in $took ms"
    ((took <= 1000)) || fail "$what took $took ms to bring Selvora forward"
    windows_have 'any(.[]; .fullscreen != 0)' && fail "a player still covers Selvora: $(windows)"
    return 0
}

start_player
forward_with "Home over a player" type_keys -k F13 -k XF86HomePage
type_keys -k F13 -k Down
start_player --fullscreen
windows_have --arg app "player$player" 'any(.[]; .app == $app and .fullscreen == 1)' ||
    fail "the player did not go full screen: $(windows)"
forward_with "Home over a full-screen player" type_keys -k F13 -k XF86HomePage
start_player --fullscreen
forward_with "home_key F20 over a full-screen player" type_keys -k F13 -k F20
start_player --fullscreen
forward_with "a second start over a full-screen player" sway_ask -q exec selvora

# The way out: Selvora ends as on a logout, saves, and the session ends.
type_keys -k F13 -M ctrl -M alt -k BackSpace -m alt -m ctrl
session_over() { ! kill -0 "$session" 2>/dev/null; }
until_true_after_end() {
    local end=$((SECONDS + deadline_seconds))
    until session_over; do
        ((SECONDS < end)) || fail "the session did not end after Ctrl+Alt+BackSpace"
        sleep 0.02
    done
}
until_true_after_end
wait "$session" || fail "the session ended with status $?"
session=
grep -q 'starting it again' "$work/session.log" || fail "the session log does not say that Selvora was started again"
ini=$home/.config/selvora/selvora.ini
grep -qx 'cur_file_no=2' "$ini" || fail "the Down typed in the session is not in the saved settings: $(cat "$ini")"
grep -qx 'home_key=F20' "$ini" || fail "the settings lost home_key: $(cat "$ini")"
echo "PASS: the TV session"
