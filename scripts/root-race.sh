#!/bin/bash
# Swaps a frame file for a symbolic link to a file outside the root while pages load, RUNS
# times (default 10000), and fails if any load read the outside file.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target loader_tests >/dev/null
NAVMARK_ROOT_RACE_RUNS="${1:-10000}" build/default/tests/browser/html/loader_tests \
    --gtest_filter='RootRaceTest.*'
