#!/usr/bin/env bash
# open-window.sh PROGRAM: runs the program on the current display; where there is none, on a
# virtual X display from Xvfb (Debian package xvfb), saying so, until the program ends.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$1"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "error: no display to open the window on, and no xvfb-run (Debian package xvfb) for a" \
        "virtual one" >&2
    exit 1
fi
echo "No display here: the window opens on a virtual X display (Xvfb), where nobody sees it."
echo "It runs until the program ends; press Ctrl+C to end it."
exec xvfb-run --auto-servernum --server-args='-screen 0 1280x1024x24' "$1"
