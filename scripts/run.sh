#!/usr/bin/env bash
# The main job: installs what is missing, builds navmark-scan and scans a page with it; with no
# arguments, the example site in examples/pages. Arguments go to navmark-scan as they are:
#   bash scripts/run.sh --json examples/pages/index.html
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset default && cmake --build --preset default --target navmark-scan; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "run: the build failed" >&2
    exit 1
fi

if (($# == 0)); then
    set -- examples/pages/index.html
fi
build/default/cli/navmark-scan "$@"
