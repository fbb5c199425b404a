#!/usr/bin/env bash
# check-windows-zip.sh ZIP EXE [CA_CERT]: checks the Windows zip as a user downloads it: it
# unpacks into one folder named as the zip, which holds Zorvane.exe, README.txt, LICENSE.txt and
# THIRD-PARTY-NOTICES.txt and nothing else; SHA256SUMS beside it holds the zip's sum, which
# sha256sum -c accepts; README.txt tells how to check that sum on Windows (certutil) and
# elsewhere (sha256sum), and says whether the exe is signed. Without CA_CERT the exe must be
# unsigned, EXE byte for byte, and the README warn of SmartScreen; with it the exe's signature
# must verify against CA_CERT (osslsigncode), and the exe without its signature be EXE.
set -euo pipefail
zip=$(readlink -f "$1") exe=$2 ca=${3:-}
folder=$(basename "$zip" .zip)
. "$(dirname "$0")/check-common.sh"

# Entries as the archive lists them, a folder with its trailing slash.
cmake -E tar tf "$zip" | sed 's|^\./||' >"$work/entries"
printf '%s\n' "$folder/LICENSE.txt" "$folder/README.txt" "$folder/THIRD-PARTY-NOTICES.txt" \
    "$folder/Zorvane.exe" >"$work/expected"
if ! diff -u "$work/expected" <(grep -v '/$' "$work/entries" | LC_ALL=C sort) >&2; then
    fail "the zip does not hold the program's four files in one folder $folder/"
fi
if grep '/$' "$work/entries" | grep -vxF "$folder/" >&2; then
    fail "the zip has other folders than $folder/"
fi

sums=$(dirname "$zip")/SHA256SUMS
if [ ! -f "$sums" ]; then
    fail "no SHA256SUMS beside the zip"
elif [ "$(cut -d' ' -f3- "$sums")" != "$(basename "$zip")" ]; then
    fail "SHA256SUMS does not list the zip alone: $(cat "$sums")"
elif ! (cd "$(dirname "$zip")" && sha256sum --quiet -c SHA256SUMS); then
    fail "the zip's sum is not the one in SHA256SUMS"
fi

(cd "$work" && cmake -E tar xf "$zip")
unpacked=$work/$folder
readme=$unpacked/README.txt
[ -f "$readme" ] || { fail "no README.txt"; readme=/dev/null; }
for phrase in "certutil -hashfile $(basename "$zip") SHA256" "sha256sum -c SHA256SUMS" \
    "SHA256SUMS"; do
    grep -qF "$phrase" "$readme" || fail "README.txt does not say: $phrase"
done

if [ -z "$ca" ]; then
    cmp "$exe" "$unpacked/Zorvane.exe" || fail "the zip holds another Zorvane.exe than $exe"
    for phrase in "没有数字签名" "SmartScreen" "is not signed"; do
        grep -qF "$phrase" "$readme" || fail "README.txt does not say the exe is unsigned: $phrase"
    done
else
    if ! osslsigncode verify -CAfile "$ca" -in "$unpacked/Zorvane.exe" >"$work/verify" 2>&1; then
        cat "$work/verify" >&2
        fail "the signature of Zorvane.exe in the zip does not verify"
    fi
    if ! osslsigncode remove-signature -in "$unpacked/Zorvane.exe" -out "$work/unsigned.exe" \
        >/dev/null 2>&1 || ! cmp "$exe" "$work/unsigned.exe"; then
        fail "Zorvane.exe in the zip is not $exe with a signature"
    fi
    for phrase in "带有数字签名" "is signed"; do
        grep -qF "$phrase" "$readme" || fail "README.txt does not say the exe is signed: $phrase"
    done
fi

checks_done
echo "$(basename "$zip"): one folder $folder/ with the program's four files, its sum in" \
    "SHA256SUMS, Zorvane.exe $([ -n "$ca" ] && echo signed || echo unsigned)"
