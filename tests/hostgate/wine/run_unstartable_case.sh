#!/bin/sh
# Runs an admission case whose host path a process under Wine cannot start: stages it with
# gate_stage.exe, then starts the staged host from outside Wine, which checks its own load
# against the case's row.
# Usage: run_unstartable_case.sh <wine-run.sh> <gate_stage.exe> <staging folder> <case>
set -eu
wine_run=$1
stage=$2
stage_root=$3
case_name=$4

# Emptied from here: the runtime library under Wine cannot remove a tree this deep.
rm -rf "$stage_root/admission/$case_name"

host=$("$wine_run" "$stage" "$case_name") || exit $?
host=${host%"$(printf '\r')"}
exec "$wine_run" "$host" admission-case "$case_name"
