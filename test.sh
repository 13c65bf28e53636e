#!/usr/bin/env bash
# Builds Selvora with every test and runs them all with AddressSanitizer and UndefinedBehaviorSanitizer, which
# must report nothing; the program is optimised as it is for use, so what is checked is the code the optimiser
# makes. The tests that run worker threads run once more with ThreadSanitizer, which must report nothing in our
# code either. The benchmarks are built too, though not run.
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
# installed while the build runs.
scripts/install-deps.sh test-build
elapsed "build packages installed"
mkdir -p build-asan
scripts/install-deps.sh test >build-asan/install-deps.log 2>&1 &
install_pid=$!

# Line tables are what the sanitizers' reports need; the tests' own code is built without optimisation (see
# tests/CMakeLists.txt).
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVORA_TESTS=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
# ThreadSanitizer watches only the tests that run worker threads, so only they and what they link are built,
# from the start at the lowest priority: it takes whatever processor time the sanitizer build and its tests
# leave.
thread_sanitizer="-fsanitize=thread"
mkdir -p build-tsan
in_background build-tsan/build.log bash -c "cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSELVORA_TESTS=ON -DSELVORA_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O1 -g1 -DNDEBUG' \
    -DCMAKE_CXX_FLAGS='$thread_sanitizer' -DCMAKE_EXE_LINKER_FLAGS='$thread_sanitizer' &&
    cmake --build build-tsan --target selvora_thread_tests"

cmake --build build-asan --target selvora_tests
elapsed "sanitizer build done"
if ! wait "$install_pid"; then
    cat build-asan/install-deps.log >&2
    exit 1
fi

# The rest of the build, the benchmarks, beside the sanitizer tests.
background_build build-asan/bench-build.log build-asan
# clang's sanitizers name a report's functions and lines through llvm-symbolizer; the suppressions match those
# names.
symbolizer=$(command -v llvm-symbolizer || echo /usr/lib/llvm-14/bin/llvm-symbolizer)
# Every instrumented process writes its reports into one folder, the program started by the end-to-end tests
# included, so that a report from a child whose exit status no test looks at still fails the run.
reports="$PWD/build-asan/sanitizer-reports"
rm -rf "$reports" && mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1:external_symbolizer_path=$symbolizer"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1:external_symbolizer_path=$symbolizer"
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
# Qt is not instrumented, and its own locks are invisible to ThreadSanitizer: what Qt allocates, copies and
# frees itself (its thread pool's tasks, QtTest's watchdog) would look unordered, so it is not judged. Our own
# code's accesses are judged wherever they are, also where they reach into Qt's headers; every report fails
# the run, also one from a process whose exit status no test looks at.
TSAN_OPTIONS="ignore_noninstrumented_modules=1:log_path=$thread_reports/tsan:halt_on_error=0:external_symbolizer_path=$symbolizer" \
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-tsan -L threads --output-on-failure --timeout 900 -j3 ||
    status=$?
if [ -n "$(find "$thread_reports" -type f -size +0)" ]; then
    echo "ThreadSanitizer reports:" >&2
    find "$thread_reports" -type f -size +0 -exec cat {} + >&2
    status=1
fi
elapsed "thread sanitizer tests done"
finish_background build-asan/bench-build.log || status=1
elapsed "benchmarks built"
exit $status
