#!/usr/bin/env bash
# Runs every fuzzer of the fuzz build on its seed corpus for a bounded time each, and prints one
# summary line per fuzzer ("fuzzer NAME: N inputs in S s"). A failing input is kept in
# build/fuzz/artifacts/ and makes the script fail.
#
# The mutations start from a fixed random seed (1 unless NAVMARK_FUZZ_SEED says otherwise), so
# that the test command's short runs take much the same path each time; they are not identical,
# since coverage feedback also sees heap addresses and timing. Searching for new faults is a
# longer run with a seed of its own (0 lets the fuzzer pick one); what it finds becomes a seed
# input.
#
#   scripts/run-fuzzers.sh                            # 60 seconds each, as CI runs them
#   NAVMARK_FUZZ_SEED=0 scripts/run-fuzzers.sh 3600   # a search: an hour each, a new seed
#
# Build the fuzzers first: cmake --preset fuzz && cmake --build --preset fuzz
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
seed=${NAVMARK_FUZZ_SEED:-1}
build=build/fuzz
# Each fuzzer, the longest input it makes, the folder of its seed inputs and, for some, a
# dictionary of useful words. The HTML inputs reach past the loader's limits on nesting,
# attributes and documents.
fuzzers=(
    "navmark_page_shape_fuzzer 65536 tests/fuzz/corpus/page_shape"
    "navmark_html_fuzzer 262144 tests/fuzz/corpus/html tests/fuzz/html.dict"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"

status=0
for entry in "${fuzzers[@]}"; do
    read -r name max_len seeds dict <<<"$entry"
    exe="$build/tests/fuzz/$name"
    if [[ ! -x "$exe" ]]; then
        echo "run-fuzzers: $exe is not built" >&2
        exit 1
    fi
    # New inputs go to a scratch folder; the checked-in seeds are only read.
    mkdir -p "$work/$name"
    log="$work/$name.log"
    options=(-seed="$seed" -max_total_time="$seconds" -max_len="$max_len" -timeout=20
        -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-")
    [[ -n "$dict" ]] && options+=(-dict="$dict")
    if "$exe" "${options[@]}" "$work/$name" "$seeds" >"$log" 2>&1; then
        runs=$(grep -oE 'Done [0-9]+ runs' "$log" | tail -1 | grep -oE '[0-9]+' || echo 0)
        echo "fuzzer $name: $runs inputs in $seconds s"
    else
        echo "fuzzer $name: FAILED, the input is in $build/artifacts/; the end of its log:" >&2
        tail -40 "$log" >&2
        status=1
    fi
done
exit $status
