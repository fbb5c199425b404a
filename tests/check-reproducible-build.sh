#!/usr/bin/env bash
# check-reproducible-build.sh PROGRAM.exe SOURCE_DIR BUILD_DIR CMAKE_ARGS...: builds the program's
# target zorvane once more from SOURCE_DIR, in BUILD_DIR with CMAKE_ARGS, and checks that the
# new program is byte for byte the one given: nothing in it depends on the time or the folder
# of the build. Then packs the zip there and again from a copy of the sources in another folder,
# without their git history, some seconds later, and checks that both zips are the same bytes,
# and that the zip is as check-windows-zip.sh wants it, holding that very program unsigned.
set -euo pipefail
program=$1 source=$2 build=$3
shift 3
name=$(basename "$program")

# build_and_pack SOURCE BUILD: the zip of SOURCE, built in BUILD.
build_and_pack() {
    rm -rf "$2"
    cmake -S "$1" -B "$2" "${@:3}" >/dev/null
    cmake --build "$2" --parallel "$(nproc)" --target zorvane >/dev/null
    (cd "$2" && cpack -G ZIP >/dev/null)
}

build_and_pack "$source" "$build" "$@"
again=$(find "$build/window" -maxdepth 1 -name "$name")
if ! cmp "$program" "$again"; then
    echo "error: building the same sources again gave other bytes" >&2
    exit 1
fi
echo "$name: the same $(stat -c %s "$program") bytes"

# The copy is a tree without the sources' history, as from a release's tarball: the packages
# take their time from the sources themselves, not from git.
copy=$build-sources
rm -rf "$copy"
mkdir -p "$copy"
tar -C "$source" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . |
    tar -C "$copy" -xf -
sleep 2 # the zip's times have a resolution of two seconds
build_and_pack "$copy" "$copy/build/win32-app" "$@"
zip=$(find "$build" -maxdepth 1 -name '*.zip')
other=$(find "$copy/build/win32-app" -maxdepth 1 -name '*.zip')
if ! cmp "$zip" "$other"; then
    echo "error: packing the same sources in another folder gave another zip" >&2
    exit 1
fi
rm -rf "$copy"
echo "$(basename "$zip"): the same $(stat -c %s "$zip") bytes from two folders"
# Its folder, its sum beside it, and the very program built, unsigned.
"$(dirname "$0")/check-windows-zip.sh" "$zip" "$program"
