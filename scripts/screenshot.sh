#!/usr/bin/env bash
# screenshot.sh OUTPUT.png PROGRAM [ARGS...]: shows the program's window on a virtual display and
# saves a picture of it with a dark margin (needs xvfb and imagemagick). SCREENSHOT_WAIT is how
# many seconds the window gets to appear (2; the Windows build under Wine wants about 10).
set -euo pipefail
output=$(realpath -m "$1")
shift
export SCREENSHOT_OUTPUT=$output SCREENSHOT_WAIT=${SCREENSHOT_WAIT:-2}
xvfb-run -a --server-args='-screen 0 800x600x24' bash -c '
    "$@" & pid=$!
    sleep "$SCREENSHOT_WAIT"
    import -window root png:- | convert - -trim +repage -bordercolor black -border 10 \
        "$SCREENSHOT_OUTPUT"
    kill $pid' screenshot "$@"
