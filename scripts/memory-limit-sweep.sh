#!/usr/bin/env bash
# Runs navmark-scan --json and navmark-shell --json over a page of 20 000 links under a range
# of address-space limits (ulimit -v) and counts the exit statuses: each run must end with 0,
# or with 1 and "out of memory" (the shell's last answer then has the code out_of_memory);
# never with a crash (134 is std::terminate). Prints one line per program and status, and
# every run that broke the rule; exits 1 when one did.
#
#   scripts/memory-limit-sweep.sh                 # 60 000 to 120 000 KB in steps of 500
#   scripts/memory-limit-sweep.sh 79000 81000 100 # another range
set -euo pipefail
cd "$(dirname "$0")/.."
from=${1:-60000}
to=${2:-120000}
step=${3:-500}

cmake --preset default >/dev/null
cmake --build --preset default --target navmark-scan navmark-shell >/dev/null
scan=build/default/programs/scan/navmark-scan
shell=build/default/programs/shell/navmark-shell

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < 20000; ++i)); do
    echo "<a href=\"p$i.html\">Link number $i</a>"
done >"$work/page.html"
printf '{"command":"open","address":"%s"}\n{"command":"list"}\n' "$work/page.html" >"$work/requests"

broken=0
for program in scan shell; do
    declare -A counts=()
    for ((kb = from; kb <= to; kb += step)); do
        if [ "$program" = scan ]; then
            status=0
            (ulimit -v "$kb" && exec "$scan" --json "$work/page.html" >"$work/out" 2>"$work/err") ||
                status=$?
        else
            status=0
            (ulimit -v "$kb" && exec "$shell" --json <"$work/requests" >"$work/out" 2>"$work/err") ||
                status=$?
        fi
        counts[$status]=$((${counts[$status]:-0} + 1))
        ok=1
        if [ "$status" = 1 ]; then
            grep -q "error: out of memory" "$work/err" || ok=0
            if [ "$program" = shell ]; then
                tail -n 1 "$work/out" | grep -q '"code":"out_of_memory"' || ok=0
            fi
        elif [ "$status" != 0 ]; then
            ok=0
        fi
        if [ "$ok" = 0 ]; then
            broken=1
            echo "navmark-$program at $kb KB: status $status: $(head -c 200 "$work/err")"
        fi
    done
    for status in "${!counts[@]}"; do
        echo "navmark-$program: status $status: ${counts[$status]} runs"
    done
    unset counts
done
exit "$broken"
