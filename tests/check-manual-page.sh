#!/usr/bin/env bash
# check-manual-page.sh PAGE: reads the manual page as man shows it under the C locale and under
# a UTF-8 one, and checks that man and troff say nothing about it, that each shows the buttons'
# names as it can (pinyin under C, Chinese under UTF-8), and that the page tells what in the
# environment the program reads.
set -euo pipefail
page=$1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# check LOCALE WORDS...: the page under LOCALE, without a warning, holding every one of WORDS.
check() {
    local locale=$1 shown warnings
    shift
    warnings=$(mktemp)
    env -i PATH="$PATH" LANG="$locale" MANWIDTH=80 man --warnings -l "$page" >/dev/null \
        2>"$warnings"
    if [ -s "$warnings" ]; then
        fail "under $locale: $(cat "$warnings")"
    fi
    rm -f "$warnings"
    # On lines long enough for whole paragraphs, so that no word is hyphenated or spaced out.
    shown=$(env -i PATH="$PATH" LANG="$locale" MANWIDTH=1000 man -l "$page" | tr -s ' ')
    local word
    for word in "$@"; do
        case $shown in
        *"$word"*) ;;
        *) fail "under $locale the page has no \"$word\"" ;;
        esac
    done
}

environment=(ENVIRONMENT LC_ALL LC_CTYPE LANG "counts as UTF-8" QT_QPA_PLATFORM qt6-wayland)
check C '"fanyi-->"' '"<--fanyi"' "${environment[@]}"
check C.UTF-8 '“翻译-->”' '“<--翻译”' Zorvane字符翻译器 "${environment[@]}"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "the manual page reads without warnings under C and UTF-8"
