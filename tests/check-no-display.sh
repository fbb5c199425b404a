#!/usr/bin/env bash
# check-no-display.sh PROGRAM LOCALE_RUN: starts the program where it has no display to open its
# window on (none set; a Wayland session without Qt's Wayland plugin nor XWayland; Wayland asked
# for by QT_QPA_PLATFORM), and checks each time that it ends with status 1, not an abort, having
# said in the locale's character set, in Chinese, what is missing and what to do. LOCALE_RUN is
# scripts/with-locale.sh.
set -euo pipefail
program=$1 locale_run=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# try NAME LOCALE CHARSET ENV...: the program run under LOCALE with only PATH, HOME and ENV set.
try() {
    local name=$1 locale=$2 charset=$3 status=0 said
    shift 3
    said=$(env -i PATH="$PATH" HOME="${HOME:-/}" ZORVANE_LOCALE_DIR="$ZORVANE_LOCALE_DIR" "$@" \
        "$locale_run" "$locale" "$program" 2>&1 >/dev/null) || status=$?
    said=$(printf '%s' "$said" | iconv -f "$charset" -t UTF-8) || fail "$name: not $charset"
    [ "$status" -eq 1 ] || fail "$name: ended with status $status"
    case $said in
    *图形显示*qt6-wayland*) ;;
    *) fail "$name: said \"$said\"" ;;
    esac
    case $said in
    *Reinstalling*) fail "$name: passed on Qt's advice to reinstall" ;;
    esac
}

export ZORVANE_LOCALE_DIR=${ZORVANE_LOCALE_DIR:?set ZORVANE_LOCALE_DIR to a folder for compiled locales}
try "no display" C.UTF-8 UTF-8
try "no display, C locale" C UTF-8
try "no display, GBK" zh_CN.GBK GBK
try "Wayland without its plugin" zh_CN.UTF-8 UTF-8 XDG_SESSION_TYPE=wayland \
    WAYLAND_DISPLAY=wayland-zorvane-none
try "Wayland asked for" zh_CN.UTF-8 UTF-8 QT_QPA_PLATFORM=wayland \
    WAYLAND_DISPLAY=wayland-zorvane-none

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "without a display the program says so in Chinese and ends with status 1"
