#!/usr/bin/env bash
# with-window-manager.sh COMMAND...: runs COMMAND on the current X display with a window manager
# (openbox) managing it, as on a desktop, and stops the manager afterwards.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null || true' EXIT
# The manager has claimed the screen once it names its check window; it manages new windows a
# moment later.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
sleep 0.5
"$@"
