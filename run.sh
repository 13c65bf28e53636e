#!/usr/bin/env bash
# Builds Selvora and starts it on this display.
set -euo pipefail
cd "$(dirname "$0")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # The command the hint names must be there to be typed: a fresh machine has no X server of its own.
    scripts/install-deps.sh headless
    echo "Selvora needs a display; without one, start it as: xvfb-run -a -s '-screen 0 1920x1080x24' ./run.sh"
    exit 1
fi
scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVORA_TESTS=OFF >/dev/null
cmake --build build --target selvora
exec build/selvora
