#!/usr/bin/env bash
# with-screen-reader.sh COMMAND...: runs COMMAND (a Qt program) on a D-Bus session of its own
# with an AT-SPI client listening to its text, caret and selection events (bench/listen.py), so
# that the program's accessibility is active as with a screen reader. Needs a display:
#   scripts/run-on-display.sh bench/with-screen-reader.sh build/release/bench/WindowBench 10240
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec dbus-run-session -- bash -c '
    /usr/bin/python3 "$1/listen.py" &
    listener=$!
    sleep 1 # until the listener has registered its events
    shift
    QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" && status=0 || status=$?
    kill "$listener"
    exit "$status"' bash "$here" "$@"
