#!/usr/bin/env bash
# run-on-display.sh COMMAND...: runs COMMAND on the current X display, or on a virtual one from
# Xvfb when there is none.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "error: no X display and no xvfb-run (Debian package xvfb) for a virtual one" >&2
    exit 1
fi
# Without -noreset the server resets whenever its last client leaves, and a client connecting at
# that moment (a window manager starting beside a short-lived xprop) is refused.
exec xvfb-run --auto-servernum --server-args='-screen 0 1280x1024x24 -noreset' "$@"
