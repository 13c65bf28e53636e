#!/usr/bin/env bash
# Builds Selvora with every test and runs them all: once as built for use, once more with AddressSanitizer and
# UndefinedBehaviorSanitizer, which must report nothing. The tests that run worker threads run a third time
# with ThreadSanitizer, which must report nothing in our code either. The benchmarks are built too, though not
# run.
set -euo pipefail
cd "$(dirname "$0")"

# Runs a command (a build, mostly) in the background at the lowest priority, its output kept in a log that is
# shown if it fails; the log names the job when it is waited for. The tests beside a build mostly wait on
# processes and on X; the build takes the processor time they leave, so the tests' own timing stays as it
# would be without it.
declare -A background_pids=()
in_background() {
    local log=$1
    shift
    nice -n 19 "$@" >"$log" 2>&1 &
    background_pids[$log]=$!
}
background_build() {
    local log=$1
    shift
    in_background "$log" cmake --build "$@"
}
finish_background() {
    local log=$1
    local pid=${background_pids[$log]}
    unset "background_pids[$log]"
    if ! wait "$pid"; then
        cat "$log" >&2
        return 1
    fi
}
# Where the time goes, for whoever works on keeping the command short.
elapsed() { echo "test.sh: $* after ${SECONDS} s"; }
trap 'for pid in "${background_pids[@]}"; do kill "$pid" 2>/dev/null; done; true' EXIT

# What the build needs comes first; what only running the tests needs (Xvfb, fonts, the session bus) is
# installed while the plain build runs.
scripts/install-deps.sh test-build
elapsed "build packages installed"
mkdir -p build
scripts/install-deps.sh test >build/install-deps.log 2>&1 &
install_pid=$!

# The tests need no debug information in the program; leaving it out makes the build markedly shorter.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVORA_TESTS=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" >/dev/null

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# The benchmarks are built once, in the plain build: they are programs to run by hand, not tests. Line tables
# are what the sanitizers' reports need; optimisation would only lengthen the build.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVORA_TESTS=ON -DSELVORA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
# It takes whatever the plain build and the plain tests leave of the processors.
background_build build-asan/build.log build-asan
# ThreadSanitizer watches only the tests that run worker threads, so only they and what they link are built;
# that build starts after the plain tests, so its tree is set up meanwhile.
thread_sanitizer="-fsanitize=thread"
in_background build/tsan-configure.log cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSELVORA_TESTS=ON -DSELVORA_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$thread_sanitizer" -DCMAKE_EXE_LINKER_FLAGS="$thread_sanitizer"

cmake --build build --target selvora_tests
elapsed "plain build done"
if ! wait "$install_pid"; then
    cat build/install-deps.log >&2
    exit 1
fi

# Widget tests draw offscreen; the tests of the real program start their own X server. They mostly wait on
# processes and on X, so three run at once; the longest start first.
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --timeout 900 -j3
elapsed "plain tests done"
finish_background build-asan/build.log
elapsed "sanitizer build done"

# The rest of the plain build, the benchmarks, and the thread tests' build, beside the sanitizer tests.
finish_background build/tsan-configure.log
background_build build-tsan/build.log build-tsan --target selvora_thread_tests
background_build build/bench-build.log build
# Every instrumented process writes its reports into one folder, the program started by the end-to-end tests
# included, so that a report from a child whose exit status no test looks at still fails the run.
reports="$PWD/build-asan/sanitizer-reports"
rm -rf "$reports" && mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --timeout 900 -j3 || status=$?
# A process killed before it wrote anything leaves an empty file: that is no report.
if [ -n "$(find "$reports" -type f -size +0)" ]; then
    echo "Sanitizer reports:" >&2
    find "$reports" -type f -size +0 -exec cat {} + >&2
    status=1
fi

elapsed "sanitizer tests done"
finish_background build-tsan/build.log || exit 1
elapsed "thread sanitizer build done"
thread_reports="$PWD/build-tsan/sanitizer-reports"
rm -rf "$thread_reports" && mkdir -p "$thread_reports"
# Qt is not instrumented, so what happens inside it is suppressed (see the file); every other report fails the
# run, also one from a process whose exit status no test looks at.
TSAN_OPTIONS="log_path=$thread_reports/tsan:suppressions=$PWD/tests/sanitizers/tsan.supp:halt_on_error=0" \
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-tsan -L threads --output-on-failure --timeout 900 -j3 ||
    status=$?
if [ -n "$(find "$thread_reports" -type f -size +0)" ]; then
    echo "ThreadSanitizer reports:" >&2
    find "$thread_reports" -type f -size +0 -exec cat {} + >&2
    status=1
fi
elapsed "thread sanitizer tests done"
finish_background build/bench-build.log || status=1
elapsed "benchmarks built"
exit $status
