#!/usr/bin/env bash
# Runs the installed TV session as a display manager would, on a headless sway, as an ordinary user, and
# checks what it promises: Selvora comes up focused at its own size in the middle (twice that on a wide
# output) and is started again after a crash; a player fills the output; the Home key, the settings' home_key
# and a second start bring Selvora forward from a player, also from one in full screen, and keys reach it;
# Selvora ended normally (the way out, its window closed, SIGTERM) saves its settings and ends the session.
#   tests/session/check-tv-session.sh <build folder>
set -euo pipefail
build=$(readlink -f "$1")

fail() {
    echo "FAIL: $*" >&2
    [ -z "${run:-}" ] || { echo "--- session log (last lines)" >&2; tail -n 40 "$run/session.log" >&2 || true; }
    exit 1
}
for tool in sway Xwayland foot wtype jq swaymsg setpriv desktop-file-validate man; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh test installs it"
done

work=$(mktemp -d /tmp/selvora-tv-session-XXXXXX)
chmod 755 "$work"
session=
# Under the sanitizers (test.sh) their options name files by path: the suppressions, which nobody may be
# unable to read where they lie, and the prefix of the reports, in a folder nobody may not write. The session
# gets copies of the one and a folder of its own for the other; its reports are carried back when the test
# ends, where they count as any other.
sanitizer_options=()
report_folders=()
pass_sanitizer_options() {
    mkdir -p "$work/sanitizers"
    local name option value folder result
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -n "${!name:-}" ] || continue
        result=()
        IFS=: read -r -a options <<<"${!name}"
        for option in "${options[@]}"; do
            value=${option#*=}
            case $option in
            suppressions=*)
                cp "$value" "$work/sanitizers/$name.supp"
                option=suppressions=$work/sanitizers/$name.supp
                ;;
            log_path=stderr | log_path=stdout) ;;
            log_path=*)
                folder=$work/sanitizers/$name
                mkdir -p "$folder"
                [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$folder"
                report_folders+=("$folder|$(dirname "$value")")
                option=log_path=$folder/tv-session-$(basename "$value")
                ;;
            esac
            result+=("$option")
        done
        sanitizer_options+=("$name=$(IFS=:; echo "${result[*]}")")
    done
    chmod -R a+rX "$work/sanitizers"
}
carry_back_reports() {
    local entry report
    for entry in "${report_folders[@]}"; do
        for report in "${entry%%|*}"/*; do
            [ -s "$report" ] && cp "$report" "${entry#*|}/"
        done
    done
    return 0
}
cleanup() {
    [ -z "$session" ] || kill -KILL -- "-$session" 2>/dev/null || true
    carry_back_reports
    rm -rf "$work"
}
trap cleanup EXIT
pass_sanitizer_options
cmake --install "$build" --prefix "$work/prefix" >/dev/null
chmod -R a+rX "$work/prefix"

entry=$work/prefix/share/wayland-sessions/selvora.desktop
[ -s "$entry" ] || fail "the session's desktop entry is not installed"
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$work/prefix/bin/$exec_line" ] || fail "the session's command $exec_line is not in bin/"
page=$(MANWIDTH=80 MAN_KEEP_STDERR=1 man --warnings -l "$work/prefix/share/man/man1/$exec_line.1.gz" 2>"$work/man.err") ||
    fail "the session's command has no manual page"
[ ! -s "$work/man.err" ] || fail "man reports: $(cat "$work/man.err")"
grep -q 'Ctrl+Alt+BackSpace' <<<"$page" || fail "the manual page does not name the way out"

# sway will not run as root: as root the session runs as nobody.
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
milliseconds() { date +%s%3N; }

# Every wait ends on its condition; the deadline only keeps a broken session from hanging the test.
deadline_seconds=20
until_true() {
    local what=$1
    shift
    local end=$((SECONDS + deadline_seconds))
    until "$@"; do
        ((SECONDS < end)) || fail "no $what within $deadline_seconds s"
        sleep 0.02
    done
}
session_runs() { kill -0 "$session" 2>/dev/null; }
until_running() {
    local what=$1
    shift
    # shellcheck disable=SC2317 # called through until_true
    check() { session_runs || fail "the session ended while waiting for $what"; "$@"; }
    until_true "$what" check "$@"
}

# A session of its own for each run: a home with a folder of videos and settings that list it and name the
# given home_key, a runtime folder, and the session's command started as the display manager starts it.
start_session() {
    home_key=$1
    run=$(mktemp -d "$work/run-XXXXXX")
    chmod 755 "$run"
    home=$run/home
    mkdir -p "$home/.config/selvora" "$home/videos" "$run/runtime"
    touch "$home/videos/a.mp4" "$home/videos/b.mp4" "$home/videos/c.mp4"
    printf '%s\n' "[Setting]" "folder1=$home/videos" "home_key=$home_key" "[Log]" "cur_folder_no=1" \
        "cur_folder=$home/videos" "cur_file_no=1" >"$home/.config/selvora/selvora.ini"
    [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$home" "$run/runtime"
    chmod 700 "$run/runtime"
    setsid "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_RUNTIME_DIR="$run/runtime" LANG=C.UTF-8 WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 "${sanitizer_options[@]}" "$work/prefix/bin/$exec_line" >"$run/session.log" 2>&1 </dev/null &
    session=$!
    # shellcheck disable=SC2317 # called through until_running
    sockets_there() {
        compgen -G "$run/runtime/sway-ipc.*.sock" >/dev/null && compgen -G "$run/runtime/wayland-*.lock" >/dev/null
    }
    until_running "sway's sockets in the runtime folder" sockets_there
    local socket display
    socket=$(compgen -G "$run/runtime/sway-ipc.*.sock")
    display=$(basename "$(compgen -G "$run/runtime/wayland-*.lock")" .lock)
    client=("${as_user[@]}" env XDG_RUNTIME_DIR="$run/runtime" WAYLAND_DISPLAY="$display" SWAYSOCK="$socket")
    until_running "focused Selvora" focused_is selvora
}
sway_ask() { "${client[@]}" swaymsg "$@"; }
# One call to wtype is one fresh virtual keyboard, whose first key is lost: F13 goes first and means nothing.
type_keys() { "${client[@]}" wtype -k F13 "$@"; }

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

# Started again after a crash, within 5 s, and placed for the output it finds: at its own size in the middle,
# twice that (drawn by Qt, the output stays at scale 1) on an output wider than 2560 pixels.
restart_on() {
    local mode=$1 width=$2 height=$3
    sway_ask -q "output * mode --custom $mode" || fail "cannot set the output to $mode"
    local old killed took output
    old=$(selvora_pid)
    killed=$(milliseconds)
    kill -KILL "$old"
    # shellcheck disable=SC2317 # called through until_running
    new_selvora() { windows_have --argjson old "$old" 'any(.[]; .app == "selvora" and .pid != $old and .focused)'; }
    until_running "Selvora started again after SIGKILL" new_selvora
    took=$(($(milliseconds) - killed))
    ((took <= 5000)) || fail "Selvora was started again only after $took ms"
    echo "started again after a crash in $took ms on $mode"
    output=$(output_rect)
    windows_have --argjson out "$output" --argjson w "$width" --argjson h "$height" 'any(.[];
        .app == "selvora" and .rect.width == $w and .rect.height == $h and .border == "none"
        and .rect.x == $out.x + (($out.width - $w) / 2 | floor) and .rect.y == $out.y + (($out.height - $h) / 2 | floor))' ||
        fail "Selvora on $mode is not ${width}x${height} in the middle: $(windows)"
    sway_ask -t get_outputs | jq -e 'all(.[] | select(.active); .scale == 1)' >/dev/null ||
        fail "the output is scaled by the compositor"
}

player=0
# A player started as the desktop would start it: it takes the focus and fills the output; --fullscreen makes
# it ask for full screen itself.
start_player() {
    player=$((player + 1))
    sway_ask -q exec "foot $* --app-id=player$player sleep 600"
    until_running "focused player$player" focused_is "player$player"
    windows_have --arg app "player$player" --argjson out "$(output_rect)" \
        'any(.[]; .app == $app and .rect == $out and .border == "none")' ||
        fail "player$player does not fill the output: $(windows)"
}

forward_with() {
    local what=$1 started took
    shift
    started=$(milliseconds)
    "$@"
    until_running "Selvora forward after $what" focused_is selvora
    took=$(($(milliseconds) - started))
    echo "$what: Selvora focused in $took ms"
    ((took <= 1000)) || fail "$what took $took ms to bring Selvora forward"
    ! windows_have 'any(.[]; .fullscreen != 0)' || fail "a player still covers Selvora after $what: $(windows)"
}

# Selvora ended normally: the session ends with it, and the saved settings hold the line expected (a line
# only a save writes, or what was typed into Selvora long enough before).
end_with() {
    local how=$1 saved=$2
    shift 2
    "$@"
    until_true "end of the session after $how" eval '! session_runs'
    wait "$session" || fail "the session ended with status $? after $how"
    session=
    local ini=$home/.config/selvora/selvora.ini
    grep -qxE "$saved" "$ini" || fail "no line $saved in the settings saved after $how: $(cat "$ini")"
    grep -qxF "home_key=$home_key" "$ini" || fail "the settings lost home_key after $how: $(cat "$ini")"
    echo "$how: the session ended, the settings saved"
}

start_session F20
[ "$(sway_ask -t get_bar_config | jq length)" = 0 ] || fail "the session shows a bar"
restart_on 3840x2160 3552 1680
restart_on 1920x1080 1776 840
grep -q 'starting it again' "$run/session.log" || fail "the session log does not say that Selvora was started again"

start_player
forward_with "Home over a player" type_keys -k XF86HomePage
type_keys -k Down
start_player --fullscreen
windows_have --arg app "player$player" 'any(.[]; .app == $app and .fullscreen == 1)' ||
    fail "the player did not go full screen: $(windows)"
forward_with "Home over a full-screen player" type_keys -k XF86HomePage
start_player --fullscreen
forward_with "home_key F20 over a full-screen player" type_keys -k F20
start_player --fullscreen
forward_with "a second start over a full-screen player" sway_ask -q exec selvora
end_with "Ctrl+Alt+BackSpace" 'cur_file_no=2' type_keys -M ctrl -M alt -k BackSpace -m alt -m ctrl

# The other normal ends, each in a session of its own. Each row: home_key, how Selvora ends, the command that
# ends it. A home_key that is no plain key name would, taken as it is, end the binding and run a command of its
# own in sway (here one whose mark, a workspace, sway shows at once): the session binds no such key and says
# so.
while IFS='|' read -r -u 3 key how command; do
    start_session "$key"
    if [[ ! $key =~ ^[A-Za-z0-9_]+$ ]]; then
        ! sway_ask -t get_workspaces | jq -e 'any(.[]; .name == "injected")' >/dev/null ||
            fail "home_key $key ran a command in sway"
        grep -qF "home_key is not a key name" "$run/session.log" || fail "the session took home_key $key"
    fi
    end_with "$how" 'last_pos_x=-?[0-9]+' eval "$command"
done 3<<'EOF'
F20;workspace injected;nop|Selvora's window closed|sway_ask -q '[class="^selvora$"] kill'
F20|SIGTERM to Selvora|kill -TERM "$(selvora_pid)"
EOF
echo "PASS: the TV session"
