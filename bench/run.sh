#!/usr/bin/env bash
# Runs the benchmark suite and prints the summary table: installs what is missing, builds the
# benchmark program, runs three repetitions of every benchmark at 1 000, 10 000, 100 000 and
# 1 000 000 items (some minutes) and keeps the full Google Benchmark output next to it.
#
#   bash bench/run.sh [--build-dir DIR] [navmark_bench arguments...]
#
# Without --build-dir it builds in the default preset (build/default). The other arguments go
# to the program, e.g. --navmark_sizes=1000,10000 or --benchmark_filter=scan_engine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=build/default
configure=(cmake --preset default)
if [[ "${1:-}" == "--build-dir" ]]; then
    build_dir=$2
    shift 2
    configure=(cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
log="$build_dir/bench-build.txt"
mkdir -p "$build_dir"
if ! { "${configure[@]}" && cmake --build "$build_dir" --target navmark_bench; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "bench/run.sh: the build failed" >&2
    exit 1
fi

log="$build_dir/bench/last-run.txt"
echo "Running the benchmarks; full output in $log"
status=0
"$build_dir/bench/navmark_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_color=false "$@" >"$log" 2>&1 || status=$?
if ((status != 0)); then
    cat "$log" >&2
    exit "$status"
fi
sed -n '/^Summary/,$p' "$log"
