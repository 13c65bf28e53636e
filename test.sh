#!/usr/bin/env bash
# Builds Selvora with every test and runs them all: once as built for use, once more with AddressSanitizer and
# UndefinedBehaviorSanitizer, which must report nothing.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test

# Widget tests draw offscreen; the tests of the real program start their own X server.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVORA_TESTS=ON >/dev/null
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --timeout 900 -j2

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# The benchmarks are built once, above: they are programs to run by hand, not tests. Light optimisation and
# line tables are what the sanitizers' reports need, and they build in far less time than the full set.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVORA_TESTS=ON -DSELVORA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-asan
# Every instrumented process writes its reports into one folder, the program started by the end-to-end tests
# included, so that a report from a child whose exit status no test looks at still fails the run.
reports="$PWD/build-asan/sanitizer-reports"
rm -rf "$reports" && mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --timeout 900 -j2 || status=$?
# A process killed before it wrote anything leaves an empty file: that is no report.
if [ -n "$(find "$reports" -type f -size +0)" ]; then
    echo "Sanitizer reports:" >&2
    find "$reports" -type f -size +0 -exec cat {} + >&2
    status=1
fi
exit $status
