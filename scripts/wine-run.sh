#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe [ARGS...]: runs a Windows program of the cross build under Wine, on the
# current X display or a virtual one, in a Wine prefix of its own beside the build.
#
# The prefix is made the first time, set up as a Chinese Windows would be for the window's font:
# "宋体" resolves to AR PL UMing CN, a Song face. Wine takes its ANSI code page from the locale
# (936 under zh_CN.UTF-8), and its monitors from Xinerama, which reports those a virtual display
# is divided into (scripts/run-on-monitors.sh); XRandR would report its one output.
set -euo pipefail
program=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
state=${ZORVANE_WINE_STATE:-$(dirname "$(readlink -f "$program")")/../wine}
mkdir -p "$state"
state=$(cd "$state" && pwd)
export WINEPREFIX=$state/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

(
    flock 9
    if [ ! -f "$WINEPREFIX/.zorvane-ready-2" ]; then
        wineboot --init >/dev/null 2>&1
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
            /v 宋体 /d 'AR PL UMing CN' /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
        wineserver --wait
        touch "$WINEPREFIX/.zorvane-ready-2"
    fi
) 9>"$state/.lock"

exec "$here/run-on-display.sh" wine "$program" "$@"
