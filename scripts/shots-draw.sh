#!/usr/bin/env bash
# Screenshots of the level scene's draw step: before the first touch, in the middle of
# drawing and with the perfect outline shown. Runs the game windowed under Xvfb at fixed
# 1/60 s steps with scripts/input/draw-outline.txt (hold from frame 60).
#   scripts/shots-draw.sh [OUT_DIR]      (default /tmp/kesto-shots)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/shots-common.sh"
INPUT="$ROOT/scripts/input/draw-outline.txt"

# Frames of the first level: the hold starts at 60, the marker reaches the outline 0.5 s
# later and traces it for about 6.4 s; the perfect outline replaces the ink at about 480.
shots=(
    "start 50"
    "middle 280"
    "end 520"
)

for shot in "${shots[@]}"; do
    read -r name frames <<<"$shot"
    data="$(mktemp -d)"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$BUILD/kesto" --scene MainGame --input "$INPUT" --fixed-step --frames "$frames" \
        --screenshot "$OUT/draw-$name.png" --data-dir "$data" >"$OUT/draw-$name.log" 2>&1 ||
        { cat "$OUT/draw-$name.log" >&2; exit 1; }
    rm -rf "$data"
    echo "$OUT/draw-$name.png"
done
