#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt (or in the list given as argument)
# that are missing. As root it installs them with apt-get; as any other user it names what is
# missing. Packages of another architecture (name:i386) have it added to dpkg first and are
# installed after the others, so that a machine without that architecture still gets the rest;
# the exit status says whether everything was installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/debian-packages.txt}

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < "$list"

if ((${#missing[@]} == 0)); then
    exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: missing packages (install them as root): ${missing[*]}" >&2
    exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
for pkg in "${missing[@]}"; do
    if [[ "$pkg" == *:* ]] && ! dpkg --print-foreign-architectures | grep -qx "${pkg##*:}"; then
        dpkg --add-architecture "${pkg##*:}"
    fi
done
native=()
foreign=()
for pkg in "${missing[@]}"; do
    if [[ "$pkg" == *:* ]]; then foreign+=("$pkg"); else native+=("$pkg"); fi
done
# Waits for another installer that holds dpkg's lock instead of failing at once.
apt_get=(apt-get -o DPkg::Lock::Timeout=600)
# The downloaded package files are removed once installed, whatever happens: the builds need the
# room more than apt's cache does.
trap '"${apt_get[@]}" clean' EXIT
"${apt_get[@]}" update -qq
if ((${#native[@]} > 0)); then
    "${apt_get[@]}" install -y -qq --no-install-recommends "${native[@]}" >/dev/null
fi
if ((${#foreign[@]} > 0)) &&
    ! "${apt_get[@]}" install -y -qq --no-install-recommends "${foreign[@]}" >/dev/null; then
    echo "install-deps: could not install ${foreign[*]}" >&2
    exit 1
fi
