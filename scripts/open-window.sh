#!/usr/bin/env bash
# open-window.sh PROGRAM: runs the program on the current display, or explains how to get one.
set -euo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the window on: run it on a virtual one with  xvfb-run -a $1" >&2
    exit 1
fi
exec "$1"
