#!/usr/bin/env bash
# Draws MAINICON, 32 x 32 in 256 colours, with ImageMagick: a teal tile with two opposed arrows
# (text one way, hex the other) and writes it as XPM (compiled into the Linux build), PNG (for
# the desktop entry) and ICO (for the Windows resource). The outputs are committed; run this
# only to change the picture.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 32x32 xc:none \
    -fill '#1f7a8c' -draw 'roundrectangle 1,1 30,30 6,6' \
    -fill '#e1f2f5' -draw 'rectangle 6,9 20,12' -draw 'polygon 20,5 27,10.5 20,16' \
    -fill '#ffd166' -draw 'rectangle 11,19 25,22' -draw 'polygon 11,15 4,20.5 11,26' \
    -colors 256 PNG8:MainIcon.png
convert MainIcon.png MainIcon.xpm
sed -i 's/^static.*MainIcon\[\]/static const char* const MainIcon[]/' MainIcon.xpm
convert MainIcon.png -colors 256 MainIcon.ico
