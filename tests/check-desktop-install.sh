#!/usr/bin/env bash
# check-desktop-install.sh BUILD_DIR: installs the Linux build into a scratch folder and checks
# what a desktop takes from it: a valid desktop entry (desktop-file-validate) whose program and
# icon are installed, the icon at every hicolor size a desktop uses, a StartupWMClass that is
# the class of the program's window (run on the current display, read with xwininfo), a name
# that in every language is the window's title, keywords with "hex" in every language, and
# startup notification.
set -euo pipefail
build=$1
work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$work/usr" >/dev/null
entry=$work/usr/share/applications/zorvane.desktop
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
key() { sed -n "s/^$1=//p" "$entry"; }
[ -x "$work/usr/bin/$(key Exec)" ] || fail "the entry's program \"$(key Exec)\" is not installed"

# A PNG's width and height are the two big-endian words after its signature and IHDR's header.
png_size() {
    od -A n -t u1 -j 16 -N 8 "$1" |
        awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}
for size in 16 24 32 48 64 128 256; do
    icon=$work/usr/share/icons/hicolor/${size}x$size/apps/$(key Icon).png
    if [ ! -f "$icon" ]; then
        fail "no ${size}x$size icon"
    elif [ "$(png_size "$icon")" != "${size}x$size" ]; then
        fail "the ${size}x$size icon is $(png_size "$icon")"
    fi
done

[ "$(key StartupNotify)" = true ] || fail "StartupNotify is \"$(key StartupNotify)\", not true"
# Keywords in every language the entry gives them in: "hex" among them, which is what a user
# types in any language.
while IFS= read -r keywords; do
    case ";${keywords#*=}" in
    *";hex;"*) ;;
    *) fail "no \"hex\" in $keywords" ;;
    esac
done < <(grep '^Keywords' "$entry")

# The top-level window with the program's process id and a class, which xwininfo shows as
# ("instance" "class"): its id and class.
window_of() {
    local id class
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) ".*": ("[^"]*" "\([^"]*\)").*/\1 \2/p' |
        while read -r id class; do
            if xprop -id "$id" _NET_WM_PID | grep -qx "_NET_WM_PID(CARDINAL) = $1"; then
                echo "$id $class"
                break
            fi
        done
}
"$work/usr/bin/$(key Exec)" 2>/dev/null &
program_pid=$!
window=
for _ in $(seq 600); do # up to a minute on a loaded machine
    window=$(window_of "$program_pid")
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "the program's window did not appear"
else
    window_class=${window#* }
    if [ "$(key StartupWMClass)" != "$window_class" ]; then
        fail "StartupWMClass is \"$(key StartupWMClass)\", the window's class \"$window_class\""
    fi
    title=$(LC_ALL=C.UTF-8 xprop -id "${window%% *}" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    # The name a menu shows, in every language given, is the one the window then shows.
    while IFS= read -r name; do
        [ "${name#*=}" = "$title" ] || fail "$name, the window's title \"$title\""
    done < <(grep '^Name' "$entry")
fi

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "desktop entry, icons and window class as a desktop expects"
