#!/usr/bin/env bash
# The project's test command: installs what is missing, checks the sources' format, then
# configures, builds and runs every test suite in the normal build and in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The layout of the C and C++ sources, before anything is built.
echo "== format"
scripts/check-format.sh

for preset in default asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

# The main job from another folder: a relative page and a relative --write folder mean what
# they mean where the user stands.
echo "== main job from another folder"
repo=$(pwd)
elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
printf '<a href="a.html">a</a><form><input></form>' >"$elsewhere/page.html"
if ! (cd "$elsewhere" && bash "$repo/scripts/run.sh" page.html --write out | grep 'str_a' >/dev/null) ||
    [[ ! -f "$elsewhere/out/page.html" ]]; then
    echo "run.sh: a relative page or --write folder was not taken from the caller's folder" >&2
    exit 1
fi
echo "run.sh from another folder: passed"

# The Windows build (hostgate.dll, NavmarkManagedCpp.dll) and its tests under Wine, in a Wine
# prefix of the build's own. Where the cross compiler or Wine cannot be installed, their tests
# are counted as skipped, and one line says why.
echo "== windows build"
scripts/install-deps.sh scripts/debian-packages-windows.txt ||
    echo "windows: the cross compiler and Wine could not be installed; what is missing is skipped"
if command -v i686-w64-mingw32-g++-posix >/dev/null; then
    if ! command -v wine >/dev/null || [[ ! -x /usr/lib/wine/wine ]]; then
        echo "windows: Wine for 32-bit programs is not installed: the Wine tests are skipped"
    fi
    cmake --preset windows >/dev/null
    cmake --build --preset windows
    # A test that fails is run once more before it counts: Wine itself now and then dies of a
    # segmentation fault as a program ends. The failed attempt stays in the log.
    ctest --preset windows --repeat until-pass:2
else
    echo "windows: the i686 mingw-w64 compiler is not installed: the Windows build and its tests are skipped"
    cmake -S cmake/windows-unavailable -B build/windows-unavailable >/dev/null
    ctest --test-dir build/windows-unavailable
fi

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
