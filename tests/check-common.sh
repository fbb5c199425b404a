# check-common.sh, sourced by the release checks: a scratch folder removed on exit, and fail,
# which reports a failed check and counts it, so that a check reports every failure before
# ending with checks_done, which exits 1 where one failed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
checks_done() {
    if [ "$failures" -gt 0 ]; then
        exit 1
    fi
}
