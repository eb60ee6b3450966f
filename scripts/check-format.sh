#!/usr/bin/env bash
# Checks that the project's C and C++ sources (the tracked *.h, *.cpp and *.c files) are laid out
# as .clang-format says, with the clang-format that Debian ships (version 14): a newer or older
# version lays some constructs out differently. Prints each file that differs and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
if ! command -v "$format" >/dev/null; then
    format=clang-format
fi
if ! "$format" --version 2>/dev/null | grep -q 'version 14\.'; then
    echo "check-format: clang-format 14 is needed (Debian's package clang-format)" >&2
    exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' sources < <(git ls-files -z -- '*.h' '*.cpp' '*.c')
else
    mapfile -d '' sources < <(find . -path ./build -prune -o -type f \
        \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0)
fi

if ! "$format" --dry-run -Werror "${sources[@]}"; then
    echo "check-format: the files above differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi
echo "format: ${#sources[@]} files as .clang-format says"
