#!/usr/bin/env bash
# require-packages.sh PACKAGE...: makes sure the named Debian packages are installed.
# Installs the missing ones with apt-get, as root or through sudo, after saying what it is about
# to change; where neither is possible it names them and fails. Runs of this script wait for one
# another, and apt-get waits for a dpkg lock that someone else holds, so that two set-ups at the
# same moment do not fight over it.
set -euo pipefail

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing_packages() {
    local package
    for package in "$@"; do
        installed "$package" || echo "$package"
    done
}

mapfile -t missing < <(missing_packages "$@")
[ ${#missing[@]} -eq 0 ] && exit 0

lock=${TMPDIR:-/tmp}/zorvane-require-packages.lock
touch "$lock" 2>/dev/null || true
exec 9<"$lock"
if ! flock -n 9; then
    echo "Waiting for another package set-up to finish..."
    flock 9
fi
# The other run may have installed some of them meanwhile.
mapfile -t missing < <(missing_packages "${missing[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo DEBIAN_FRONTEND=noninteractive)
else
    echo "error: these Debian packages are missing and neither root nor sudo is available:" >&2
    echo "    ${missing[*]}" >&2
    echo "install them with: apt-get install ${missing[*]}" >&2
    exit 1
fi
apt_get=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600)

# A package of another architecture (wine32:i386) needs that architecture known to dpkg.
new_architectures=()
for package in "${missing[@]}"; do
    arch=${package#*:}
    if [ "$arch" != "$package" ] && [ "$arch" != "$(dpkg --print-architecture)" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$arch" &&
        [[ " ${new_architectures[*]} " != *" $arch "* ]]; then
        new_architectures+=("$arch")
    fi
done

echo "Missing Debian packages: ${missing[*]}"
echo "About to change this system:"
for arch in "${new_architectures[@]}"; do
    echo "  - add the $arch architecture to dpkg (dpkg --add-architecture $arch)"
done
if [ ${#new_architectures[@]} -gt 0 ]; then
    echo "  - refresh the package lists (apt-get update)"
fi
echo "  - install the missing packages and what they depend on (apt-get install)"

for arch in "${new_architectures[@]}"; do
    "${as_root[@]}" dpkg --add-architecture "$arch"
done
if [ ${#new_architectures[@]} -gt 0 ]; then
    "${apt_get[@]}" update
fi
if ! "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"; then
    echo "Installing failed; refreshing the package lists (apt-get update) and trying once more."
    "${apt_get[@]}" update
    "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
fi
