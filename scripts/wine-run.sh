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

# The registry tools read their arguments in the locale's character set: under the C or POSIX
# locale "宋体" would not reach the registry. C.UTF-8 is in every Debian system.
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
song_face_set() {
    LC_ALL=C.UTF-8 wine reg query "$fonts" /v 宋体 2>/dev/null | grep -q 'AR PL UMing CN'
}

(
    flock 9
    if [ ! -f "$WINEPREFIX/.zorvane-ready-3" ]; then
        wineboot --init >/dev/null 2>&1
        LC_ALL=C.UTF-8 wine reg add "$fonts" /v 宋体 /d 'AR PL UMing CN' /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
        if ! song_face_set; then
            echo "error: could not set up the Wine prefix $WINEPREFIX (the font 宋体)" >&2
            exit 1
        fi
        wineserver --wait
        touch "$WINEPREFIX/.zorvane-ready-3"
    fi
) 9>"$state/.lock"

exec "$here/run-on-display.sh" wine "$program" "$@"
