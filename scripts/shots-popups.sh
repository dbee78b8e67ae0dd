#!/usr/bin/env bash
# Screenshots of the hub's popups: the shop, the gallery on each of its tabs, the daily bonus
# before and after a claim, and the settings. Each is a windowed run of the hub under Xvfb at
# fixed 1/60 s steps, from a data folder seeded with a player record, tapping the hub's
# buttons with a scripted finger once the customer has greeted (about frame 95).
#   scripts/shots-popups.sh [OUT_DIR]      (default /tmp/kesto-shots)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/shots-common.sh"

# The game compares days of the month in local time, as date does.
today=$((10#$(date +%d)))
yesterday=$(( today == 1 ? 2 : today - 1 ))

# A record that has played three levels and claimed today's bonus (nothing opens by itself);
# 120 gold covers the two cheapest tables only.
played() {
    printf '{"player_data": {"Level": 3, "MaxLevelUnlocked": 4, "Balance": 120, "TotalLoginDays": %d, "LastLoginDay": %d}}' "$1" "$2"
}

# Buttons and tabs in the 1080 x 1920 reference space (docs/input-script.md).
tap() { printf '%d down %d %d\n%d up\n' "$1" "$2" "$3" $(( $1 + 4 )); }
SETTINGS="975 1830"; GALLERY="210 190"; SHOP="540 190"; BONUS="870 190"
TAB_Y=1460; TABS_X=(197 426 655 884)

# name | record | input lines | frames
shot() {
    local name="$1" record="$2" input="$3" frames="$4"
    local data; data="$(mktemp -d)"
    printf '%s' "$record" >"$data/save.json"
    printf '%b' "$input" >"$data/input.txt"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$BUILD/kesto" --scene OrderScene --input "$data/input.txt" --fixed-step --frames "$frames" \
        --screenshot "$OUT/popup-$name.png" --data-dir "$data" >"$OUT/popup-$name.log" 2>&1 ||
        { cat "$OUT/popup-$name.log" >&2; exit 1; }
    rm -rf "$data"
    echo "$OUT/popup-$name.png"
}

shot shop "$(played 1 "$today")" "$(tap 110 $SHOP)" 160
shot settings "$(played 1 "$today")" "$(tap 110 $SETTINGS)" 160
for i in 0 1 2 3; do
    names=(rugs guns scissors shavers)
    input="$(tap 110 $GALLERY)"
    (( i > 0 )) && input="$input\n$(tap 150 "${TABS_X[$i]}" $TAB_Y)"
    shot "gallery-${names[$i]}" "$(played 1 "$today")" "$input" 200
done
# Two days claimed, today's too: the third day is marked next. The same record on a new day:
# the bonus opens by itself after the greeting and claims the third day (a table).
shot daily-before "$(played 2 "$today")" "$(tap 110 $BONUS)" 160
shot daily-after "$(played 2 "$yesterday")" "" 170
