#!/usr/bin/env bash
# check-windows-exe.sh OBJDUMP OBJCOPY PROGRAM.exe WINDOWS7_IMPORTS: reads back from the built
# program what its header, manifest and import table say, as a release check would:
#   - the header: large-address-aware, terminal-server-aware, OS and subsystem version 6.1
#     (Windows 7), no time stamp;
#   - the manifest: run as invoker, per-monitor DPI awareness with system awareness before it;
#   - every imported function is one that Windows 7 SP1 has: listed in WINDOWS7_IMPORTS, a
#     list of DLL!function names checked against that Windows. Newer functions are looked up at
#     run time, never imported.
set -euo pipefail
objdump=$1 objcopy=$2 program=$3 allowed=$4
status=0
fail() {
    echo "error: $program: $*" >&2
    status=1
}

header=$("$objdump" -p "$program")
expect() {
    grep -Eq "$1" <<<"$header" || fail "$2"
}
expect $'^\tlarge address aware$' "not large-address-aware"
expect $'^\t+TERMINAL_SERVICE_AWARE$' "not terminal-server-aware"
expect $'^MajorOSystemVersion\t+6$' "OS version is not 6.1"
expect $'^MinorOSystemVersion\t+1$' "OS version is not 6.1"
expect $'^MajorSubsystemVersion\t+6$' "subsystem version is not 6.1"
expect $'^MinorSubsystemVersion\t+1$' "subsystem version is not 6.1"
expect $'^Time/Date\t+Thu Jan  1 00:00:00 1970$' "has a time stamp"

resources=$(mktemp)
trap 'rm -f "$resources"' EXIT
"$objcopy" -O binary --only-section=.rsrc "$program" "$resources"
manifest=$(tr -d '\0' <"$resources" | sed -n '/<assembly/,/<\/assembly>/p')
for part in '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' \
    '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, System</dpiAwareness>'; do
    grep -Fq "$part" <<<"$manifest" || fail "the manifest lacks $part"
done

imports=$(awk '/^\tDLL Name: / { dll = tolower($3); next }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+  / { print dll "!" $3 }
    /^$/ { dll = "" }' <<<"$header" | sort -u)
[ -n "$imports" ] || fail "no imports found"
unknown=$(comm -23 <(echo "$imports") <(grep -v '^#' "$allowed" | sort -u))
[ -z "$unknown" ] || fail "imports functions not known to be in Windows 7 SP1:"$'\n'"$unknown"
exit $status
