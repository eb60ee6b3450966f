#!/usr/bin/env bash
# Prints the reliability figure of README.md: how many browser faults the fault sweep injected
# and how many scans survived them, how many inputs the fuzzers ran, and how many references
# and strings were left behind. The fuzzers stop at the first input that leaves anything, so
# a completed run adds nothing to those two counts.
#
#   scripts/reliability-figure.sh        # the fuzzers run 60 seconds each
#   scripts/reliability-figure.sh 600    # longer
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target navmark_reliability_figure >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

sweep=$(build/default/tests/reliability/navmark_reliability_figure)
fuzz=$(scripts/run-fuzzers.sh "$seconds")

total=0
parts=()
while read -r _ name inputs _; do
    name=${name%:}
    total=$((total + inputs))
    parts+=("${name#navmark_} $inputs")
done <<<"$fuzz"
details=$(IFS=,; echo "${parts[*]}" | sed 's/,/, /g')

grep -E '^(browser faults|allocation failures)' <<<"$sweep"
echo "fuzz inputs run: $total ($details; $seconds s each)"
grep -E '^(references|strings) left' <<<"$sweep"
