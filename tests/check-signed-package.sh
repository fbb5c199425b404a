#!/usr/bin/env bash
# check-signed-package.sh PROGRAM.exe SOURCE_DIR BUILD_DIR CMAKE_ARGS...: packs the zip signed,
# with a throwaway self-signed certificate made here, whose key has a password. Builds the
# program from SOURCE_DIR in BUILD_DIR with CMAKE_ARGS and the certificate given, and checks
# that the program built is PROGRAM byte for byte (signing changes no build) and stays so after
# packing; that the exe in the zip verifies against the certificate and is PROGRAM with a
# signature (tests/check-windows-zip.sh), with the password read from a file and from the
# environment alike; that the password is on no command line osslsigncode is given; and that a
# wrong password fails the packing instead of packing an unsigned exe.
set -euo pipefail
program=$1 source=$2 build=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$build"
mkdir -p "$build/signer" "$build/bin"
signer=$build/signer
printf 'throwaway-%s' "$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')" >"$signer/password"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Zorvane test signer" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
    -keyout "$signer/key.pem" -out "$signer/cert.pem" -passout "file:$signer/password" \
    2>/dev/null
password=$(cat "$signer/password")

# osslsigncode as the build finds it: the real one, its arguments written down first.
real=$(command -v osslsigncode)
cat >"$build/bin/osslsigncode" <<SHIM
#!/bin/sh
printf '%s\n' "\$*" >>"$build/osslsigncode-arguments"
exec "$real" "\$@"
SHIM
chmod +x "$build/bin/osslsigncode"
export PATH=$build/bin:$PATH

app=$build/app
cmake -S "$source" -B "$app" "$@" -DZORVANE_SIGN_CERT="$signer/cert.pem" \
    -DZORVANE_SIGN_KEY="$signer/key.pem" -DZORVANE_SIGN_PASSWORD_FILE="$signer/password" \
    >/dev/null
cmake --build "$app" --parallel "$(nproc)" --target zorvane >/dev/null
built=$(find "$app/window" -maxdepth 1 -name "$(basename "$program")")
if ! cmp "$program" "$built"; then
    echo "error: the build given a certificate made another program" >&2
    exit 1
fi

# pack [ENVIRONMENT...]: packs the zip in $app, with no terminal to ask a password on.
pack() {
    rm -f "$app"/*.zip "$app/SHA256SUMS"
    (cd "$app" && env "$@" setsid cpack -G ZIP </dev/null >"$build/cpack.log" 2>&1)
}
check_zip() {
    cmp "$program" "$built" || { echo "error: packing signed the program built" >&2; exit 1; }
    "$here/check-windows-zip.sh" "$(find "$app" -maxdepth 1 -name '*.zip')" "$program" \
        "$signer/cert.pem"
}

echo "The password from a file:"
pack || { cat "$build/cpack.log" >&2; exit 1; }
check_zip

echo "The password from the environment:"
cmake -S "$source" -B "$app" -DZORVANE_SIGN_PASSWORD_FILE= >/dev/null
pack ZORVANE_SIGN_PASSWORD="$password" || { cat "$build/cpack.log" >&2; exit 1; }
check_zip

if grep -F -- "$password" "$build/osslsigncode-arguments" >&2; then
    echo "error: the key's password was on osslsigncode's command line" >&2
    exit 1
fi
if [ "$(grep -c '^sign ' "$build/osslsigncode-arguments")" -ne 2 ]; then
    echo "error: osslsigncode was not run once for each packing" >&2
    exit 1
fi

echo "A wrong password:"
if pack ZORVANE_SIGN_PASSWORD=wrong; then
    echo "error: packing with a wrong password succeeded" >&2
    exit 1
fi
if find "$app" -maxdepth 1 -name '*.zip' | grep .; then
    echo "error: packing with a wrong password left a zip" >&2
    exit 1
fi
echo "it fails, and leaves no zip"
rm -rf "$signer"
