#!/usr/bin/env bash
# navmark-scan against the parse floor: for generated pages of 10 000 to 1 000 000 items, the
# wall time, peak resident memory and minor page faults of `navmark-scan --tsv PAGE` (with file
# and page limits that fit the page) and of parsing the same file with gumbo alone and counting
# its elements (bench/cli/cli_floor.cpp), each the median of three runs; memory also per item.
#
#   bash bench/cli_scan.sh [--build-dir DIR] [--mix] [SIZES...]
#
# Without --build-dir it builds in the default preset (build/default); the pages go to
# DIR/bench/cli-pages. --mix scans the pages of the other mix (WriteMixedPageMarkup: two links
# with long texts, a form of six fields, an embed and an object per block) instead of the
# project's own. Sizes default to 10000 31623 100000 316228 1000000.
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
page_kind=page
if [[ "${1:-}" == "--mix" ]]; then
    page_kind=page-mix
    shift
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

# The medians of three runs of a command, column by column: "seconds peak_kib faults".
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
    local column
    for column in 1 2 3; do
        printf '%s\n' "${runs[@]}" | awk -v c="$column" '{ print $c }' | sort -g | sed -n 2p
    done | paste -sd ' '
}

printf '%9s %8s %8s %7s %8s %9s %9s %6s %9s %9s %6s\n' items "scan s" "floor s" "x time" \
    "scan us" "scan B" "floor B" "x mem" "scan flt" "floor flt" "x flt"
printf '%9s %8s %8s %7s %8s %9s %9s %6s %9s %9s %6s\n' "" "" "" "" "/item" "/item" "/item" "" \
    "/1k it" "/1k it" ""
for n in "${sizes[@]}"; do
    page="$pages/$page_kind-$n.html"
    [[ -f "$page" ]] || "$helper" "$page_kind" "$n" "$page"
    # The generated pages outgrow the default limits on file and page size from about 300 000
    # items; the scan is given room for the page, as a user scanning such a page would.
    bytes=$(stat -c %s "$page")
    read -r scan_s scan_kib scan_flt < <(median "$scan" --max-file-bytes "$bytes" \
        --max-page-bytes "$bytes" --tsv "$page")
    read -r floor_s floor_kib floor_flt < <(median "$helper" parse "$page")
    awk -v n="$n" -v s="$scan_s" -v f="$floor_s" -v sk="$scan_kib" -v fk="$floor_kib" \
        -v sf="$scan_flt" -v ff="$floor_flt" 'BEGIN {
        printf "%9d %8.3f %8.3f %7.2f %8.2f %9.0f %9.0f %6.2f %9.0f %9.0f %6.2f\n",
               n, s, f, s / f, s / n * 1e6, sk * 1024 / n, fk * 1024 / n, sk / fk,
               sf * 1000 / n, ff * 1000 / n, sf / ff }'
done
