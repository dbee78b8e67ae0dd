#!/usr/bin/env bash
# Screenshots of the hub and result layouts at 540 x 960, windowed under Xvfb at fixed 1/60 s
# steps from seeded records, with a scripted finger:
#   layout-hub.png            the hub once the customer has greeted (the plain table in use)
#   layout-hub-table-<i>.png  the hub with table item i in use, beside its shop picture
#   layout-settings.png       the settings popup
#   layout-result-saved.png   the result scene just after "Save picture", with its notice
#   layout-claim.png          the reward popup after the first level ("NEXT REWARD")
#   scripts/shots-layout.sh [OUT_DIR]      (default /tmp/kesto-shots)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/shots-common.sh"

today=$((10#$(date +%d)))
# Places in the 1080 x 1920 reference space, y from the bottom (docs/input-script.md).
tap() { printf '%d down %d %d\n%d up\n' "$1" "$2" "$3" $(( $1 + 4 )); }
SETTINGS="920 1830"; SAVE="540 430"; LEAVE="540 230"

# name | scene | record | input lines | frames
shot() {
    local name="$1" scene="$2" record="$3" input="$4" frames="$5"
    local data; data="$(mktemp -d)"
    mkdir -p "$data/Pictures"
    printf '%s' "$record" >"$data/save.json"
    printf '%b' "$input" >"$data/input.txt"
    HOME="$data" XDG_PICTURES_DIR="$data/Pictures" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$BUILD/kesto" --scene "$scene" --input "$data/input.txt" --fixed-step --window 540x960 --frames "$frames" \
        --screenshot "$OUT/layout-$name.png" --data-dir "$data" >"$OUT/layout-$name.log" 2>&1 ||
        { cat "$OUT/layout-$name.log" >&2; exit 1; }
    rm -rf "$data"
    echo "$OUT/layout-$name.png"
}

# Three levels played, today's bonus claimed: nothing opens by itself.
record() {   # record LEVEL [TABLE]
    local table=""
    [[ -n "${2:-}" ]] && table=", \"Inventories\": [{\"Type\": \"TABLE\", \"Condition\": \"GOLD\", \"Index\": $2, \"InUse\": true}]"
    printf '{"player_data": {"Level": %d, "MaxLevelUnlocked": %d, "Balance": 120, "TotalLoginDays": 1, "LastLoginDay": %d%s}}' \
        "$1" "$(( $1 + 1 ))" "$today" "$table"
}

shot hub OrderScene "$(record 3)" "" 130
for i in ${TABLES:-0 1 2 3}; do shot "hub-table-$i" OrderScene "$(record 3 "$i")" "" 130; done
shot settings OrderScene "$(record 3)" "$(tap 110 $SETTINGS)" 160
shot result-saved ResultScene "$(record 0)" "$(tap 140 $SAVE)" 250
shot claim ResultScene "$(record 0)" "$(tap 140 $LEAVE)" 200
