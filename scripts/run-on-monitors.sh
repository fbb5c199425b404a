#!/usr/bin/env bash
# run-on-monitors.sh MONITORS COMMAND...: runs COMMAND on a virtual display from Xvfb whose
# screen is divided into monitors, as a desktop of several is. MONITORS lists them, separated by
# commas, as WIDTHxHEIGHT+X+Y; a "*" before one makes it the primary monitor. The screen is just
# large enough for them all; the parts of it that no monitor shows stay off the desktop.
#   run-on-monitors.sh '1280x1024+0+0,*1280x1024+1280+0' wine Program.exe
set -euo pipefail
monitors=$1
shift
if [ -z "${ZORVANE_MONITORS_SET:-}" ]; then
    width=0 height=0
    IFS=, read -ra list <<<"$monitors"
    for monitor in "${list[@]}"; do
        IFS='x+' read -r w h x y <<<"${monitor#\*}"
        width=$((x + w > width ? x + w : width))
        height=$((y + h > height ? y + h : height))
    done
    # Without -noreset the server would forget the monitors when xrandr disconnects.
    exec env ZORVANE_MONITORS_SET=1 xvfb-run --auto-servernum \
        --server-args="-screen 0 ${width}x${height}x24 -noreset" "$0" "$monitors" "$@"
fi
# On the virtual display: the first monitor takes over the screen's one output, the others
# have none, as monitors of a wide virtual screen do.
output=screen
index=0
IFS=, read -ra list <<<"$monitors"
for monitor in "${list[@]}"; do
    IFS='x+' read -r w h x y <<<"${monitor#\*}"
    primary=${monitor%%[0-9]*}
    xrandr --setmonitor "${primary}monitor$index" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" \
        "$output" >/dev/null
    output=none
    index=$((index + 1))
done
exec "$@"
