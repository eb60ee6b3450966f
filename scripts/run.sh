#!/usr/bin/env bash
# The main job: installs what is missing, builds navmark-scan and scans a page with it; with no
# arguments, the example site in examples/pages. Arguments go to navmark-scan as they are, and
# it runs in the folder the script was started from, so relative paths (the page, --write DIR,
# --root DIR) mean what they mean there:
#   bash scripts/run.sh --json examples/pages/index.html
set -euo pipefail
here=$(pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

scripts/install-deps.sh

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset default && cmake --build --preset default --target navmark-scan; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "run: the build failed" >&2
    exit 1
fi

if (($# == 0)); then
    set -- "$repo/examples/pages/index.html"
fi
cd "$here"
exec "$repo/build/default/programs/scan/navmark-scan" "$@"
