#!/usr/bin/env bash
# Writes an input script (docs/input-script.md) that plays a whole level the way a patient
# player would, whatever each step's timing: the finger stays down and rubs in wide zigzags
# over the frame (the marker and the gun only need the hold; the brush and the shaver follow
# the rub, their boxes keep them on the rug), and every 4 s it lifts for a few frames and goes
# down again where it was (the brush and the shaver start at a touch; the scissors go on at a
# tap).
#   scripts/level-input.sh FRAMES > FILE
set -euo pipefail
frames="${1:?frames}"
awk -v frames="$frames" '
function tri(t) { t = t - int(t); return t < 0.5 ? 2 * t : 2 - 2 * t }
BEGIN {
    print "# A whole level: rub in zigzags, lift and press again every 240 frames."
    for (f = 20; f <= frames; f++) {
        x = int(40 + 1000 * tri((f - 20) / 60.0))
        y = int(450 + 1000 * tri((f - 20) / 600.0))
        phase = (f - 20) % 240
        if (f == 20) print f, "down", x, y
        else if (phase == 0) print f, "up"
        else if (phase == 3) print f, "down", x, y
        else if (phase > 3 || f < 260) print f, "move", x, y
    }
}'
