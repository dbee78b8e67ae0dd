#!/usr/bin/env bash
# Screenshots of the level scene's tuft step. The first level with
# scripts/input/tuft-first-level.txt (hold through the outline, tap the yarn, hold on the frame):
# the selector up, the middle of the tufting, the finished rug. The third level, played by the
# autoplayer, in its reveal phase: the gun showing the holder's pixels one by one.
# Runs the game windowed under Xvfb at fixed 1/60 s steps.
#   scripts/shots-tuft.sh [OUT_DIR]      (default /tmp/kesto-shots)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/shots-common.sh"
INPUT="$ROOT/scripts/input/tuft-first-level.txt"

# name, frames, level (0-based), how it is played
shots=(
    "first-selector 610 0 input"
    "first-middle 1300 0 input"
    "first-end 2000 0 input"
    "reveal-start 2152 2 autoplay"
    "reveal-end 2230 2 autoplay"
)

for shot in "${shots[@]}"; do
    read -r name frames level how <<<"$shot"
    data="$(mktemp -d)"
    printf '{"player_data": {"Level": %d, "MaxLevelUnlocked": %d}}\n' "$level" "$((level + 1))" >"$data/save.json"
    if [[ "$how" == input ]]; then play=(--input "$INPUT"); else play=(--autoplay 1); fi
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$BUILD/kesto" --scene MainGame "${play[@]}" --fixed-step --frames "$frames" \
        --screenshot "$OUT/tuft-$name.png" --data-dir "$data" >"$OUT/tuft-$name.log" 2>&1 ||
        { cat "$OUT/tuft-$name.log" >&2; exit 1; }
    rm -rf "$data"
    echo "$OUT/tuft-$name.png"
done
