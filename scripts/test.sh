#!/usr/bin/env bash
# The project's test command: installs what is missing, then configures, builds and runs
# every test suite in the normal build and in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in default asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

# The threaded suites (label threads) once more, under ThreadSanitizer.
echo "== tsan build"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan

# The fuzzers, built with clang, run for a minute each on their seed corpus.
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scripts/run-fuzzers.sh 60
