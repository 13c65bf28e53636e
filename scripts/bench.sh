#!/usr/bin/env bash
# Builds the release programs and prints every benchmark's figures, each beside the floor it is measured
# against in the same run: the folder scan, the start to the first frame, and the key steps of the window.
#   scripts/bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DSELVORA_TESTS=OFF >/dev/null
cmake --build build-rel --target bench_scan bench_startup bench_keystep bench_reread bench_pad_idle bench_speech_step

# A display of its own, as high as the screen the window is laid out for and wide enough for bench_keystep's
# bare window beside the real one. Xvfb tells its display number
# through -displayfd once it accepts clients; xvfb-run would need xauth as well.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 3840x1080x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$display_file")"
export DISPLAY
export QT_QPA_PLATFORM=xcb

echo
echo "== Folder scan, against a bare getdents64 loop over the same folder: in name order, in natural order,"
echo "   and in name order with 10,000 opened files stored and looked up for the listed entries"
build-rel/bench_scan
echo
echo "== Start to the first painted frame, against a bare window of the same size plus the bare read"
build-rel/bench_startup
echo
echo "== Key steps of the window"
build-rel/bench_keystep
echo
echo "== Reading the listed folder again: unchanged (nothing may be painted) and changed"
build-rel/bench_reread
echo
echo "== Idle processor time with the game-controller code, without and with a controller attached"
build-rel/bench_pad_idle
echo
echo "== What speak=on adds to the window's thread, against the same steps without speech, through a private"
echo "   speech-dispatcher that says everything into libao's null driver"
speech_dir=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"; [ -f "$speech_dir/pid" ] && kill "$(cat "$speech_dir/pid")" 2>/dev/null; rm -rf "$speech_dir"' EXIT
mkdir -p "$speech_dir/conf/modules" "$speech_dir/home" "$speech_dir/log"
printf 'AddModule "null" "sd_generic" "null.conf"\nDefaultModule null\nAudioOutputMethod "libao"\n' >"$speech_dir/conf/speechd.conf"
printf 'GenericExecuteSynth "true"\nAddVoice "en" "MALE1" "none"\n' >"$speech_dir/conf/modules/null.conf"
echo "default_driver=null" >"$speech_dir/home/.libao"
HOME="$speech_dir/home" speech-dispatcher -s -t 0 -C "$speech_dir/conf" -L "$speech_dir/log" -P "$speech_dir/pid" \
    -c unix_socket -S "$speech_dir/speechd.sock" &
for _ in $(seq 100); do
    [ -S "$speech_dir/speechd.sock" ] && break
    sleep 0.1
done
SPEECHD_ADDRESS="unix_socket:$speech_dir/speechd.sock" build-rel/bench_speech_step
