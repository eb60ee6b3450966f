#!/usr/bin/env bash
# The project's test command: installs what is missing, checks the sources' format, then
# configures, builds and runs every test suite in the normal build and in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# Each stage's build tree stays for the next run while the disk has room. Where less than
# NAVMARK_MIN_FREE_GIB (8 unless set) is free once a stage has passed, its tree is removed and
# one line says so, so that the next stage builds into the room it leaves (the main job builds
# the normal one again when it next runs). The fuzz build stays: it keeps what a fuzzer found.
min_free_gib=${NAVMARK_MIN_FREE_GIB:-8}
free_mib() { df -Pk build | awk 'NR == 2 { print int($4 / 1024) }'; }
release_tree() {
    local free
    free=$(free_mib)
    if ((free < min_free_gib * 1024)); then
        rm -rf "build/$1"
        echo "disk: $free MiB free, less than $min_free_gib GiB: the $1 build tree is removed now that its suites passed ($(free_mib) MiB free)"
    fi
}
# A step that fails on a nearly full disk says so: the compiler's and linker's own messages are
# many lines above.
trap 'if (($(free_mib) < 512)); then echo "disk: only $(free_mib) MiB free where the build trees are: a step failed for want of disk" >&2; fi' ERR
mkdir -p build

# The layout of the C and C++ sources, before anything is built.
echo "== format"
scripts/check-format.sh

echo "== default build"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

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
release_tree default

echo "== asan build"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
release_tree asan

# The Windows build (hostgate.dll, NavmarkManagedCpp.dll) for 32-bit and for 64-bit Windows,
# each with its tests under Wine in a Wine prefix of the build's own. Configuring a build runs a
# small program of its kind under Wine; where that kind does not run, the tests that run
# programs count as skipped and the images are still checked without running them (imports,
# exports and their argument bytes, the header's Windows version, SSE2 code alone). Where a
# cross compiler or Wine cannot be installed, what needs it is skipped, and one line says so.
echo "== windows build"
scripts/install-deps.sh scripts/debian-packages-windows.txt ||
    echo "windows: some cross compilers or Wine could not be installed; what needs them is skipped"
declare -A windows_compiler=([windows]=i686-w64-mingw32-g++-posix
                             [windows-x64]=x86_64-w64-mingw32-g++-posix)
declare -A windows_kind=([windows]=32-bit [windows-x64]=64-bit)
windows_presets=()
for preset in windows windows-x64; do
    kind=${windows_kind[$preset]}
    if ! command -v "${windows_compiler[$preset]}" >/dev/null; then
        echo "windows: ${windows_compiler[$preset]} is not installed: the $kind Windows build and its tests are skipped"
        continue
    fi
    # The configure finds whether this machine runs the build's programs, by running one (in the
    # build's own Wine prefix, which it creates). One build at a time, so that a machine short of
    # disk holds one build tree and one prefix at once.
    cmake --preset "$preset" >/dev/null
    windows_presets+=("$preset")
    if grep -qx 'NAVMARK_WINE_AVAILABLE:INTERNAL=ON' "build/$preset/CMakeCache.txt"; then
        echo "windows: $kind Windows programs run here under Wine: the $kind build's suites run"
    else
        echo "windows: $kind Windows programs do not run here: the $kind build is checked without running it (imports, exports, header version, SSE2), its program suites count as skipped"
    fi
    cmake --build --preset "$preset"
    # A test that fails is run once more before it counts: Wine itself now and then dies of a
    # segmentation fault as a program ends. The failed attempt stays in the log.
    ctest --preset "$preset" --repeat until-pass:2
    release_tree "$preset"
done
if ((${#windows_presets[@]} == 0)); then
    cmake -S cmake/windows-unavailable -B build/windows-unavailable >/dev/null
    ctest --test-dir build/windows-unavailable
fi

# The threaded suites (label threads) once more, under ThreadSanitizer.
echo "== tsan build"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan
release_tree tsan

# The fuzzers, built with clang, run for a minute each on their seed corpus.
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scripts/run-fuzzers.sh 60
