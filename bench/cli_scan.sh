#!/usr/bin/env bash
# navmark-scan against the parse floor: for generated pages of 10 000 to 1 000 000 items, the
# wall time and peak memory of `navmark-scan --tsv PAGE` (with file and page limits that fit
# the page) and of parsing the same file with gumbo
# alone and counting its elements (bench/cli/cli_floor.cpp), medians of three runs each.
#
#   bash bench/cli_scan.sh [--build-dir DIR] [SIZES...]
#
# Without --build-dir it builds in the default preset (build/default); the pages go to
# DIR/bench/cli-pages. Sizes default to 10000 31623 100000 316228 1000000.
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
sizes=("$@")
if ((${#sizes[@]} == 0)); then
    sizes=(10000 31623 100000 316228 1000000)
fi
log="$build_dir/bench-cli-build.txt"
mkdir -p "$build_dir"
if ! { "${configure[@]}" && cmake --build "$build_dir" --target navmark-scan navmark_cli_floor; } \
    >"$log" 2>&1; then
    cat "$log" >&2
    echo "bench/cli_scan.sh: the build failed" >&2
    exit 1
fi

helper="$build_dir/bench/navmark_cli_floor"
scan="$build_dir/programs/scan/navmark-scan"
pages="$build_dir/bench/cli-pages"
mkdir -p "$pages"

# The median of three runs of a command: "seconds peak_kib".
median() {
    local runs=()
    for _ in 1 2 3; do
        local line
        line=$("$helper" measure "$@")
        if [[ "${line##* }" != 0 ]]; then
            echo "bench/cli_scan.sh: $* failed" >&2
            exit 1
        fi
        runs+=("${line% *}")
    done
    printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}

printf '%9s %10s %10s %8s %11s %11s %11s %8s\n' items "scan s" "floor s" "x floor" \
    "scan us/it" "scan MiB" "floor MiB" "x mem"
for n in "${sizes[@]}"; do
    page="$pages/page-$n.html"
    [[ -f "$page" ]] || "$helper" page "$n" "$page"
    # The generated pages outgrow the default limits on file and page size from about 300 000
    # items; the scan is given room for the page, as a user scanning such a page would.
    bytes=$(stat -c %s "$page")
    read -r scan_s scan_kib < <(median "$scan" --max-file-bytes "$bytes" --max-page-bytes "$bytes" \
        --tsv "$page")
    read -r floor_s floor_kib < <(median "$helper" parse "$page")
    awk -v n="$n" -v s="$scan_s" -v f="$floor_s" -v sk="$scan_kib" -v fk="$floor_kib" 'BEGIN {
        printf "%9d %10.3f %10.3f %8.2f %11.2f %11.1f %11.1f %8.2f\n",
               n, s, f, s / f, s / n * 1e6, sk / 1024, fk / 1024, sk / fk }'
done
