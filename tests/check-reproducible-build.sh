#!/usr/bin/env bash
# check-reproducible-build.sh PROGRAM.exe SOURCE_DIR BUILD_DIR CMAKE_ARGS...: builds the program's
# target zorvane once more from SOURCE_DIR, in BUILD_DIR with CMAKE_ARGS, and checks that the
# new program is byte for byte the one given: nothing in it depends on the time or the folder
# of the build.
set -euo pipefail
program=$1 source=$2 build=$3
shift 3
rm -rf "$build"
cmake -S "$source" -B "$build" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zorvane >/dev/null
again=$(find "$build/window" -maxdepth 1 -name "$(basename "$program")")
if ! cmp "$program" "$again"; then
    echo "error: building the same sources again gave other bytes" >&2
    exit 1
fi
echo "$(basename "$program"): the same $(stat -c %s "$program") bytes"
