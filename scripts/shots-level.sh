#!/usr/bin/env bash
# Screenshots of the first level played from the first touch to the result scene by a
# scripted finger at fixed 1/60 s steps: one well into each of the five steps, one as the
# level ends and one of the result scene. The script is the autoplayer's play, recorded
# headless (--record-input); that run also names the frames at which the steps begin (the
# level manager's debug lines). Each screenshot is a windowed replay of it up to its frame.
#   scripts/shots-level.sh [OUT_DIR]      (default /tmp/kesto-shots)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/shots-common.sh"
FRAMES=20000

INPUT="$OUT/level-input.txt"
data="$(mktemp -d)"
"$BUILD/kesto" --headless --scene MainGame --autoplay 1 --record-input "$INPUT" --frames "$FRAMES" --verbose \
    --data-dir "$data" >"$OUT/level-headless.log" 2>&1
rm -rf "$data"
mapfile -t starts < <(sed -n 's/.*LevelManager: step [0-9]* (\(.*\)) begins at frame \([0-9]*\).*/\1 \2/p' "$OUT/level-headless.log")
end="$(sed -n 's/.*LevelManager: the level ends at frame \([0-9]*\).*/\1/p' "$OUT/level-headless.log")"
if [[ ${#starts[@]} -eq 0 || -z "$end" ]]; then
    echo "the level did not end within $FRAMES frames; see $OUT/level-headless.log" >&2
    exit 1
fi

shots=()
for i in "${!starts[@]}"; do
    read -r name begin <<<"${starts[$i]}"
    next="$end"
    if (( i + 1 < ${#starts[@]} )); then read -r _ next <<<"${starts[$((i + 1))]}"; fi
    # Well into the step, where its tool is at work.
    shots+=("$name $(( begin + (next - begin) * 4 / 5 ))")
done
shots+=("LevelEnd $(( end + 75 ))" "ResultScene $(( end + 260 ))")

for shot in "${shots[@]}"; do
    read -r name frames <<<"$shot"
    data="$(mktemp -d)"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$BUILD/kesto" --scene MainGame --input "$INPUT" --fixed-step --frames "$frames" \
        --screenshot "$OUT/level-$name.png" --data-dir "$data" >"$OUT/level-$name.log" 2>&1 ||
        { cat "$OUT/level-$name.log" >&2; exit 1; }
    rm -rf "$data"
    echo "$OUT/level-$name.png (frame $frames)"
done
