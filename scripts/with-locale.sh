#!/usr/bin/env bash
# with-locale.sh LOCALE COMMAND...: runs COMMAND with LANG and LC_ALL set to LOCALE (such as
# zh_CN.GBK). A locale that is not installed is compiled with localedef (Debian package locales)
# into ZORVANE_LOCALE_DIR, a folder of the build, so no root is needed.
set -euo pipefail
locale=$1
shift
charmap=${locale#*.}
if [ "$(LC_ALL=$locale locale charmap 2>/dev/null)" != "$charmap" ]; then
    dir=${ZORVANE_LOCALE_DIR:?set ZORVANE_LOCALE_DIR to a folder for compiled locales}
    if [ ! -d "$dir/$locale" ]; then
        mkdir -p "$dir"
        # localedef warns about the charmap's oddities; the locale is usable all the same.
        localedef -i "${locale%%.*}" -f "$charmap" "$dir/$locale" >/dev/null 2>&1 ||
            [ -d "$dir/$locale" ] || { echo "error: cannot make the locale $locale" >&2; exit 1; }
    fi
    export LOCPATH=$dir
fi
exec env LANG="$locale" LC_ALL="$locale" "$@"
