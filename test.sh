#!/usr/bin/env bash
# Builds Selvora with every test and runs them all.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVORA_TESTS=ON >/dev/null
cmake --build build
cd build
# Widget tests draw offscreen; the tests of the real program start their own X server.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 900 -j2
