#!/usr/bin/env bash
# check-exe-resources.sh EXE VERSION LICENSE: reads the icon MAINICON and the version resource
# back from the built Windows program (needs icoutils) and checks them: every image of the icon
# with icotool's list of them, without a warning from icotool, the 256-pixel image stored as PNG
# and the others as bitmaps; the version strings, with the names in Chinese as in the title and
# the copyright line of LICENSE.
set -euo pipefail
exe=$1 version=$2
copyright=$(sed -n 's/^Copyright (c) /Copyright © /p' "$3")
. "$(dirname "$0")/check-common.sh"

# The icon, rebuilt from the group icon and its images as an ICO file.
wrestool --extract --type=14 --name=MAINICON "$exe" >"$work/MainIcon.ico"
icotool --list "$work/MainIcon.ico" >"$work/list" 2>"$work/warnings"
expected_list="--icon --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0
--icon --index=2 --width=20 --height=20 --bit-depth=32 --palette-size=0
--icon --index=3 --width=24 --height=24 --bit-depth=32 --palette-size=0
--icon --index=4 --width=32 --height=32 --bit-depth=8 --palette-size=256
--icon --index=5 --width=32 --height=32 --bit-depth=32 --palette-size=0
--icon --index=6 --width=40 --height=40 --bit-depth=32 --palette-size=0
--icon --index=7 --width=48 --height=48 --bit-depth=32 --palette-size=0
--icon --index=8 --width=64 --height=64 --bit-depth=32 --palette-size=0
--icon --index=9 --width=256 --height=256 --bit-depth=32 --palette-size=0"
if [ "$(cat "$work/list")" != "$expected_list" ]; then
    fail "MAINICON's images are"$'\n'"$(cat "$work/list")"$'\n'"instead of"$'\n'"$expected_list"
fi
if [ -s "$work/warnings" ]; then
    fail "icotool warns about MAINICON: $(cat "$work/warnings")"
fi

# How each image is stored: its first bytes, at the offset its directory entry gives, are a PNG
# signature or the size of a bitmap header (40).
number() { od -A n -t "u$3" -j "$2" -N "$3" "$1" | tr -d ' '; }
count=$(number "$work/MainIcon.ico" 4 2)
for ((i = 0; i < count; i++)); do
    entry=$((6 + 16 * i))
    width=$(number "$work/MainIcon.ico" "$entry" 1)
    offset=$(number "$work/MainIcon.ico" $((entry + 12)) 4)
    start=$(od -A n -t x1 -j "$offset" -N 4 "$work/MainIcon.ico" | tr -d ' ')
    if [ "$width" -eq 0 ]; then
        [ "$start" = 89504e47 ] || fail "the 256-pixel image is not stored as PNG ($start)"
    else
        [ "$start" = 28000000 ] || fail "the $width-pixel image is not stored as a bitmap ($start)"
    fi
done

# The version resource's strings: each key, then (past a NUL and any padding) its value.
wrestool --extract --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n' |
    grep -v '^$' >"$work/version"
value() { awk -v key="$1" 'found { print; exit } $0 ~ key "$" { found = 1 }' "$work/version"; }
check_value() {
    local actual
    actual=$(value "$1")
    [ "$actual" = "$2" ] || fail "version resource: $1 is \"$actual\" instead of \"$2\""
}
check_value FileDescription "Zorvane字符翻译器"
check_value ProductName "Zorvane字符翻译器"
check_value LegalCopyright "$copyright"
check_value FileVersion "$version"
check_value ProductVersion "$version"
check_value OriginalFilename "Zorvane.exe"

checks_done
echo "MAINICON: $count images as listed; version resource as expected"
