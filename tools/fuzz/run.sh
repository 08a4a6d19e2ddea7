#!/bin/sh
# Runs every libFuzzer target of a fuzz build for a while:
#   tools/fuzz/run.sh BUILD_FOLDER SECONDS_EACH
# Each starts from its seed corpus (tests/fuzz/corpus/NAME) and its
# dictionary, and grows a working corpus in BUILD_FOLDER/corpus/NAME. An
# input that crashes, hangs (over 5 s) or is slow (over 2 s) is copied to
# tests/fuzz/regressions/NAME, which ctest replays from then on: commit it
# with the fix. The run then fails.
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
SECONDS_EACH=$2
status=0

for fuzzer in "$BUILD"/fuzz/fuzz_*; do
    name=$(basename "$fuzzer" | sed 's/^fuzz_//')
    corpus="$BUILD/corpus/$name"
    artifacts="$BUILD/artifacts/$name"
    scratch="$BUILD/scratch/$name"
    mkdir -p "$corpus" "$artifacts" "$scratch"
    rm -f "$artifacts"/*
    # The parsers log to log.htm in the working directory: a scratch one.
    (cd "$scratch" && "$fuzzer" -max_total_time="$SECONDS_EACH" -timeout=5 -report_slow_units=2 \
        -rss_limit_mb=2048 -max_len=70000 -print_final_stats=1 \
        -dict="$ROOT/tests/fuzz/$name.dict" -artifact_prefix="$artifacts/" \
        "$corpus" "$ROOT/tests/fuzz/corpus/$name" >"$BUILD/fuzz-$name.log" 2>&1) || true
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/fuzz-$name.log")
    echo "fuzz_$name: ${runs:-?} inputs in ${SECONDS_EACH} s, corpus of $(ls "$corpus" | wc -l) (log: $BUILD/fuzz-$name.log)"
    if [ -n "$(ls "$artifacts")" ]; then
        mkdir -p "$ROOT/tests/fuzz/regressions/$name"
        cp "$artifacts"/* "$ROOT/tests/fuzz/regressions/$name/"
        echo "fuzz_$name FAILED: inputs kept in tests/fuzz/regressions/$name/:" >&2
        ls "$artifacts" >&2
        tail -40 "$BUILD/fuzz-$name.log" >&2
        status=1
    elif [ -z "$runs" ]; then
        echo "fuzz_$name did not finish:" >&2
        tail -40 "$BUILD/fuzz-$name.log" >&2
        status=1
    fi
done
exit $status
