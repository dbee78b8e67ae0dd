#!/usr/bin/env bash
# Screenshots of the whole cycle: the autoplayer's scripted finger plays two rounds (hub,
# level, result, back to the hub) from a fresh data folder, windowed under Xvfb at fixed
# 1/60 s steps, and the run is stopped at three moments of the second round:
#   cycle-hub.png     the hub after the customer's greeting
#   cycle-result.png  the result scene: the customer beside the finished rug
#   cycle-claim.png   the claim popup with the gun earned on the second level
# A first windowed run of the same rounds tells the frames (each run plays the same way frame
# by frame; the script checks that the shot runs met their scenes at the same frames).
#   scripts/shots-cycle.sh [OUT_DIR]      (default /tmp/kesto-shots)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/shots-common.sh"

run() {   # run FRAMES SCREENSHOT LOG
    local data
    data="$(mktemp -d)"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$BUILD/kesto" --autoplay 2 --fixed-step --window 540x960 --verbose --frames "$1" \
        --screenshot "$2" --data-dir "$data" >"$3" 2>&1 || { rm -rf "$data"; cat "$3" >&2; return 1; }
    rm -rf "$data"
}
scenes() { grep -o "autoplay: in .* at frame [0-9]*" "$1"; }
run 99999 "$OUT/cycle-end.png" "$OUT/cycle-full.log"
# The frame at which the n-th load of a scene happened.
frame_of() { grep "autoplay: in $1 at frame" "$OUT/cycle-full.log" | sed -n "$2p" | awk '{print $NF}'; }
hub=$(frame_of OrderScene 2)
result=$(frame_of ResultScene 2)
[[ -n "$hub" && -n "$result" ]] || { echo "the autoplayer did not play two rounds" >&2; exit 1; }

# The greeting ends 1.5 s into the hub (the autoplayer taps start a moment later); the leave
# button comes 1.5 s into the result, the autoplayer taps it, and the picture has filled
# 0.5 s later.
shots=(
    "hub $((hub + 98))"
    "result $((result + 70))"
    "claim $((result + 135))"
)

pids=()
for shot in "${shots[@]}"; do
    read -r name frames <<<"$shot"
    (
        run "$frames" "$OUT/cycle-$name.png" "$OUT/cycle-$name.log"
        # Played as the first run did, scene by scene, up to the shot.
        if ! diff <(scenes "$OUT/cycle-$name.log") <(scenes "$OUT/cycle-full.log" | head -n "$(scenes "$OUT/cycle-$name.log" | wc -l)") >/dev/null; then
            echo "cycle-$name: the run did not play as the first one" >&2
            exit 1
        fi
        echo "$OUT/cycle-$name.png"
    ) &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
rm -f "$OUT/cycle-end.png"
exit $status
