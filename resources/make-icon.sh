#!/usr/bin/env bash
# Draws MAINICON with ImageMagick and icoutils: a teal tile with two opposed arrows (text one way,
# hex the other). The picture is described once, on a 32-unit grid; each size draws it with its
# corners moved to the nearest whole pixel of that size (so that small sizes stay sharp), 768
# pixels wide, and scales that down by a whole factor, each output pixel the average of the
# pixels it covers. Writes
#   MainIcon-N.png  N = 16, 20, 24, 32, 40, 48, 64, 128, 256: 32-bit with alpha (compiled into
#                   the Linux build as its window's icon; the hicolor sizes among them are the
#                   desktop entry's icons)
#   MainIcon.png    32 x 32 in 256 colours with on/off transparency
#   MainIcon.ico    the 256-colour 32 x 32 image, the 32-bit ones at 16, 20, 24, 32, 40, 48 and
#                   64 (small icons at 100% to 250%, Explorer's medium view), and 256 stored as
#                   PNG (for the Windows resource)
# The outputs are committed; run this only to change the picture.
set -euo pipefail
cd "$(dirname "$0")"

# The picture, in units of the 32-pixel icon with (0,0) the tile's top left corner: the tile, a
# light arrow pointing right, and a yellow one pointing left (the light one turned half round).
picture="
    fill '#1f7a8c' roundrectangle 1,1 31,31 6,6
    fill '#e1f2f5' polygon 6,9 21,9 21,13 6,13  polygon 20,5 28,11 20,17
    fill '#ffd166' polygon 11,19 26,19 26,23 11,23  polygon 12,15 4,21 12,27"
master=768

# draw SIZE: the picture as ImageMagick draw primitives, for drawing SIZE pixels wide scaled up
# to the master size. Lengths in units become whole pixels of SIZE (ties to even, which keeps the
# picture's half-turn symmetry); ImageMagick puts a pixel's centre at whole coordinates, so a
# point lies half a pixel before its length from the corner. The third pair of a
# roundrectangle is its corners' radii, a length.
draw() {
    awk -v size="$1" -v master=$master '
    function pixels(units) { return sprintf("%.0f", units * size / 32) * master / size }
    {
        for (i = 1; i <= NF; i++) {
            if ($i !~ /^[0-9.]+,[0-9.]+$/) {
                pairs = 0
                radii = $i == "roundrectangle" ? 3 : 0
                continue
            }
            split($i, xy, ",")
            shift = ++pairs == radii ? 0 : 0.5
            $i = sprintf("%g,%g", pixels(xy[1]) - shift, pixels(xy[2]) - shift)
        }
        print
    }' <<<"$picture"
}

sizes=(16 20 24 32 40 48 64 128 256)
for size in "${sizes[@]}"; do
    convert -size ${master}x${master} xc:none -draw "$(draw "$size")" \
        -filter Box -resize ${size}x${size} -strip PNG32:MainIcon-$size.png
done

convert MainIcon-32.png -channel A -threshold 50% +channel -colors 256 -strip PNG8:MainIcon.png

icotool --create --output=MainIcon.ico MainIcon-16.png MainIcon-20.png MainIcon-24.png \
    MainIcon.png MainIcon-32.png MainIcon-40.png MainIcon-48.png MainIcon-64.png \
    --raw=MainIcon-256.png
