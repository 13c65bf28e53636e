#!/usr/bin/env bash
# Fuzzes the settings file reader and writer, the path rules, or both, for the given number of seconds each.
#   scripts/fuzz.sh ini|path_rules|all SECONDS
# The committed corpus in fuzz/corpus/<target> is the seed and is never written to: new inputs go to
# build-fuzz/corpus/<target>, crashes and broken invariants to build-fuzz/crashes/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: $0 ini|path_rules|all SECONDS" >&2
    exit 2
}
[ $# -eq 2 ] || usage
case "$1" in
ini | path_rules) targets=("$1") ;;
all) targets=(ini path_rules) ;;
*) usage ;;
esac
[[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
seconds=$2

scripts/install-deps.sh fuzz
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DSELVORA_FUZZ=ON -DSELVORA_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    crashes=$build/crashes/$target
    mkdir -p "$corpus" "$crashes"
    echo "== fuzz_$target for $seconds s (new inputs: $corpus, crashes: $crashes)"
    # The first folder takes the new inputs; the committed one only seeds the run.
    if "$build/fuzz_$target" "$corpus" "fuzz/corpus/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$crashes/" 2>"$build/fuzz_$target.log"; then
        grep -E '^(stat::|#[0-9]+ +DONE|Done )' "$build/fuzz_$target.log"
    else
        status=1
        tail -n 40 "$build/fuzz_$target.log"
        echo "fuzz_$target found a failure; the input is in $crashes" >&2
    fi
done
exit "$status"
