#!/usr/bin/env bash
# Screenshots of the whole cycle: the autoplayer's scripted finger plays two rounds (hub,
# level, result, back to the hub) from a fresh data folder, windowed under Xvfb at fixed
# 1/60 s steps, and the run is stopped at three moments of the second round:
#   cycle-hub.png     the hub after the customer's greeting
#   cycle-result.png  the result scene: the customer beside the finished rug
#   cycle-claim.png   the claim popup with the gun earned on the second level
# A headless run of the same rounds tells the frames: at the same screen size the play is the
# same frame by frame.
#   scripts/shots-cycle.sh [OUT_DIR]      (default /tmp/kesto-shots)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-/tmp/kesto-shots}"
BUILD="${BUILD:-$ROOT/build}"

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

if [[ ! -x "$BUILD/kesto" ]]; then
    cmake -S "$ROOT" -B "$BUILD" >/dev/null
fi
cmake --build "$BUILD" --target kesto -j "$(nproc)" >/dev/null

data="$(mktemp -d)"
"$BUILD/kesto" --headless --autoplay 2 --verbose --data-dir "$data" >"$OUT/cycle-headless.log" 2>&1
rm -rf "$data"
# The frame at which the n-th load of a scene happened.
frame_of() { grep "autoplay: in $1 at frame" "$OUT/cycle-headless.log" | sed -n "$2p" | awk '{print $NF}'; }
hub=$(frame_of OrderScene 2)
result=$(frame_of ResultScene 2)
[[ -n "$hub" && -n "$result" ]] || { echo "the autoplayer did not play two rounds" >&2; exit 1; }

# The greeting ends 1.5 s into the hub; the leave button comes 1.5 s into the result, the
# autoplayer taps it, and the picture has filled 0.5 s later.
shots=(
    "hub $((hub + 120))"
    "result $((result + 70))"
    "claim $((result + 135))"
)

pids=()
for shot in "${shots[@]}"; do
    read -r name frames <<<"$shot"
    (
        data="$(mktemp -d)"
        SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
            "$BUILD/kesto" --autoplay 2 --fixed-step --window 1080x1920 --frames "$frames" \
            --screenshot "$OUT/cycle-$name.png" --data-dir "$data" >"$OUT/cycle-$name.log" 2>&1 ||
            { cat "$OUT/cycle-$name.log" >&2; exit 1; }
        rm -rf "$data"
        echo "$OUT/cycle-$name.png"
    ) &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
