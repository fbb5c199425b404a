#!/usr/bin/env bash
# screenshot.sh PROGRAM OUTPUT.png: shows the window on a virtual display and saves a picture
# of the screen around it (needs xvfb and imagemagick).
set -euo pipefail
program=$(realpath "$1")
output=$(realpath -m "$2")
xvfb-run -a --server-args='-screen 0 800x600x24' bash -c "
    '$program' & pid=\$!
    sleep 2
    import -window root -crop 535x314+132+143 '$output'
    kill \$pid"
