#!/usr/bin/env bash
# check-deb.sh PACKAGE.deb BUILD_DIR: checks the Debian package as a packager and a software
# centre read it: lintian finds no error or warning (nor a hardening or strip hint among its
# pedantic notes); it recommends Qt's Wayland platform; its AppStream metainfo validates,
# offline, names the desktop entry the package installs and this version; its program was
# compiled and linked in BUILD_DIR with every flag dpkg-buildflags gives (all hardening on) and
# has what they make (PIE, full RELRO, bind now, stack protector).
set -euo pipefail
deb=$1 build=$2
. "$(dirname "$0")/check-common.sh"

lintian -I --pedantic --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
if grep -E '^(E|W): ' "$work/lintian"; then
    fail "lintian has errors or warnings"
fi
if grep -E ' (hardening-[a-z-]*|binary-has-unneeded-section)( |$)' "$work/lintian"; then
    fail "lintian finds the program not hardened or not fully stripped"
fi

case ", $(dpkg-deb -f "$deb" Recommends), " in
*", qt6-wayland, "* | *", qt6-wayland "*) ;;
*) fail "the package does not recommend qt6-wayland" ;;
esac

dpkg-deb -x "$deb" "$work/root"
version=$(dpkg-deb -f "$deb" Version)
metainfo=("$work"/root/usr/share/metainfo/*.metainfo.xml)
if [ ! -f "${metainfo[0]}" ]; then
    fail "no AppStream metainfo in /usr/share/metainfo"
else
    appstreamcli validate --no-net "${metainfo[0]}" || fail "the metainfo does not validate"
    launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "${metainfo[0]}")
    [ -f "$work/root/usr/share/applications/$launchable" ] ||
        fail "the metainfo launches \"$launchable\", which the package does not install"
    grep -q "<release version=\"${version%%-*}\"" "${metainfo[0]}" ||
        fail "the metainfo has no release $version"
fi

program=$work/root/usr/bin/zorvane
headers=$(readelf -W -h -l -d -S --dyn-syms "$program")
grep -q 'Type: *DYN' <<<"$headers" || fail "the program is not position-independent"
grep -q 'GNU_RELRO' <<<"$headers" || fail "the program has no RELRO"
grep -Eq '\(FLAGS(_1)?\).*\b(BIND_NOW|NOW)\b' <<<"$headers" || fail "the program does not bind now"
grep -q '__stack_chk_fail' <<<"$headers" || fail "the program has no stack protector"

# Every source compiled, and the program linked, with Debian's flags. (Fortifying shows in the
# program only where a call's buffer size is known, so the flag itself is what is checked.)
debian_flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
commands=$(grep '"command"' "$build/compile_commands.json")
for flag in $(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS); do
    if grep -vqF -- " $flag " <<<"$commands"; then
        fail "not every source is compiled with $flag"
    fi
done
link=$(cat "$build/window/CMakeFiles/zorvane.dir/link.txt")
for flag in $(debian_flags LDFLAGS); do
    [[ " $link " == *" $flag "* ]] || fail "the program is not linked with $flag"
done
! grep -q ' \.comment ' <<<"$headers" || fail "the program keeps its .comment section"

checks_done
echo "$(basename "$deb"): lintian clean, hardened, recommends qt6-wayland, valid AppStream"
