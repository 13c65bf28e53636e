#!/usr/bin/env bash
# An evening with the real program, sped up: slot switches, files that appear and vanish in a listed folder, a
# share that stops answering and comes back, files opened, second starts and the Home key, round after round
# on an X server of its own under openbox. It prints what the program holds (resident memory, threads, open
# file descriptors, change watches) after a first warm-up round and again at the end, and fails when these do
# not end where they began (memory within 1 MB). Not a test: it prints figures to read.
#   scripts/soak.sh [--minutes N] [--build DIR]
# --build names a configured build folder (default build/, with the tests on for the share's file system).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=10
build=build
while [ $# -gt 0 ]; do
    case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--minutes N] [--build DIR]" >&2; exit 2 ;;
    esac
done
[[ "$minutes" =~ ^[0-9]+$ ]] || { echo "--minutes takes a whole number" >&2; exit 2; }

scripts/install-deps.sh soak
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVORA_BENCH=OFF >/dev/null
targets=(selvora)
grep -q '^SELVORA_TESTS:BOOL=ON' "$build/CMakeCache.txt" && targets+=(selvora_heldfs)
cmake --build "$build" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${held_pid:-}" ] && { echo quit >&"${HELD[1]}"; wait "$held_pid"; } 2>/dev/null || true
    mountpoint -q "$work/share" 2>/dev/null && umount -l "$work/share"
    rm -rf "$work"
}
trap cleanup EXIT

note() { echo "  $*"; }

# --- A display of its own with a window manager, as on a desktop.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# --- The program's own world: a copy with its settings beside it, a private home and runtime folder, and an
# opener that records what it is handed instead of starting an application.
mkdir -p "$work/prog" "$work/home" "$work/runtime" "$work/bin" "$work/share"
chmod 700 "$work/runtime"
cp "$build/selvora" "$work/prog/selvora"
cat >"$work/bin/xdg-open" <<'EOF'
#!/bin/sh
printf '%s\n' "$1" >>"$SOAK_OPENED"
EOF
chmod +x "$work/bin/xdg-open"
touch "$work/opened"
for slot in 1 2 4 5; do
    mkdir -p "$work/slot$slot"
    for n in $(seq -w 1 40); do : >"$work/slot$slot/e$n.mp4"; done
done
share_slot=3
heldfs="$build/selvora_heldfs"
if [ -x "$heldfs" ] && [ -e /dev/fuse ]; then
    coproc HELD { "$heldfs" "$work/share" a.mp4 b.mp4 media/ media/c.mp4 2>"$work/heldfs.err"; }
    held_pid=$HELD_PID
    read -r -t 10 answer <&"${HELD[0]}" || answer=
    [ "$answer" = ready ] || { note "the share's file system did not mount: $(cat "$work/heldfs.err")"; held_pid=; }
else
    note "no share that stops answering: $heldfs is not built (configure with SELVORA_TESTS=ON) or /dev/fuse is missing"
fi
held() { echo "$1" >&"${HELD[1]}" && read -r -t 10 reply <&"${HELD[0]}" && echo "$reply"; }
{
    echo "[Log]"
    echo "cur_folder_no=1"
    echo "cur_folder=$work/slot1"
    echo "cur_file_no=1"
    echo "[Setting]"
    echo "view_file_ext=.mp4"
    for slot in $(seq 1 10); do
        if [ "$slot" -eq "$share_slot" ]; then echo "folder$slot=$work/share"; else echo "folder$slot=$work/slot$slot"; fi
    done
} >"$work/prog/selvora.ini"
for slot in 6 7 8 9 10; do mkdir -p "$work/slot$slot"; done

run_env=(env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
    XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.local/state"
    XDG_DATA_HOME="$work/home/.local/share" PATH="$work/bin:$PATH" SOAK_OPENED="$work/opened"
    QT_QPA_PLATFORM=xcb)
"${run_env[@]}" "$work/prog/selvora" >"$work/selvora.out" 2>&1 &
pid=$!
pids+=("$pid")
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Selvora$' | head -n1) ||
    { echo "the program showed no window" >&2; cat "$work/selvora.out" >&2; exit 1; }

# --- What the program holds.
figures() {
    local rss threads fds watches=0 info
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
    fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
    for info in "/proc/$pid/fdinfo/"*; do
        watches=$((watches + $(grep -c '^inotify wd:' "$info" 2>/dev/null || true)))
    done
    echo "$rss $threads $fds $watches"
}
print_figures() {
    local rss threads fds watches
    read -r rss threads fds watches <<<"$2"
    printf '%-6s resident %6d kB   threads %3d   file descriptors %3d   change watches %3d\n' \
        "$1" "$rss" "$threads" "$fds" "$watches"
}

# A worker thread of the calls into file systems ends after 30 idle seconds: both readings are taken once the
# thread count has not changed for longer than that, so that they count the same threads.
settle() {
    local last="" now same=0
    for _ in $(seq 180); do
        now=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0 last=$now; fi
        [ "$same" -ge 35 ] && return 0
        sleep 1
    done
}

# Waits up to 10 s for a condition (a command), checking every tenth of a second.
await() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}
keys() { xdotool windowactivate --sync "$window" key --clearmodifiers "$@"; }
active_is_selvora() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
opened_count() { wc -l <"$work/opened"; }
opened_more() { [ "$(opened_count)" -gt "$opened_before" ]; }
share_waited_on() { [ "$(held held)" -ge 1 ]; }
foreign_window() {
    xmessage -title soak-foreign -geometry 600x300+100+100 "another application" 2>/dev/null &
    foreign=$!
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name '^soak-foreign$' | head -n1)
    xdotool windowactivate --sync "$id"
}
close_foreign() { kill "$foreign" 2>/dev/null; wait "$foreign" 2>/dev/null || true; }
failures=0
fail() { note "FAILED: $*"; failures=$((failures + 1)); }

# --- The steps of one round.
step_slots() {
    keys 2 5 4 1
}
step_files() {
    keys 2
    local n
    for n in 1 2 3; do : >"$work/slot2/new-$round-$n.mp4"; done
    sleep 0.5
    rm -f "$work/slot2/new-$round-"*.mp4
    sleep 0.5
    keys 1
}
step_share() {
    [ -n "${held_pid:-}" ] || return 0
    [ "$(held hold)" = ok ] || { fail "the share would not stop answering"; return; }
    keys "$share_slot"
    await share_waited_on || fail "the program never asked the stopped share"
    keys 1
    [ "$(held release)" = ok ] || fail "the share would not answer again"
    keys "$share_slot"
    keys 1
}
step_opens() {
    opened_before=$(opened_count)
    keys Down Return
    await opened_more || fail "Enter opened nothing"
    keys Home
}
step_second_start() {
    foreign_window
    local status=0
    timeout 30 "${run_env[@]}" "$work/prog/selvora" >>"$work/second.out" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "a second start ended with status $status"
    await active_is_selvora || fail "a second start left the focus with another application"
    close_foreign
}
step_home_key() {
    foreign_window
    xdotool key XF86HomePage
    await active_is_selvora || fail "the Home key left the focus with another application"
    close_foreign
}
steps=(step_slots step_files step_share step_opens step_second_start step_home_key)
run_round() {
    local step
    for step in "${steps[@]}"; do "$step"; done
    # The next figures are read in the state the first ones were: slot 1 listed, its first entry selected.
    keys 1 Home
}

echo "Soak: $minutes minutes of the real program on $DISPLAY (pid $pid)"
round=0
run_round
settle
start=$(figures)
print_figures start "$start"
deadline=$((SECONDS + minutes * 60))
while [ "$SECONDS" -lt "$deadline" ]; do
    round=$((round + 1))
    run_round
    kill -0 "$pid" 2>/dev/null || { echo "the program ended during round $round" >&2; cat "$work/selvora.out" >&2; exit 1; }
done
settle
end=$(figures)
print_figures end "$end"
echo "  rounds $round, files opened $(opened_count), failed steps $failures"

read -r rss0 threads0 fds0 watches0 <<<"$start"
read -r rss1 threads1 fds1 watches1 <<<"$end"
verdict=0
[ $((rss1 - rss0)) -le 1024 ] || { note "resident memory grew by $((rss1 - rss0)) kB"; verdict=1; }
[ "$threads1" -eq "$threads0" ] || { note "threads: $threads0 -> $threads1"; verdict=1; }
[ "$fds1" -eq "$fds0" ] || { note "file descriptors: $fds0 -> $fds1"; verdict=1; }
[ "$watches1" -eq "$watches0" ] || { note "change watches: $watches0 -> $watches1"; verdict=1; }
[ "$failures" -eq 0 ] || verdict=1

kill -TERM "$pid"
wait "$pid" || { echo "the program did not end cleanly on SIGTERM" >&2; verdict=1; }
[ "$verdict" -eq 0 ] && echo "PASS: everything ended where it began" || echo "FAIL"
exit "$verdict"
