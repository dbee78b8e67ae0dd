#!/usr/bin/env bash
# Runs every fuzz target in BUILD for SECONDS each, seeded from the shipped content.
# Usage: fuzz/run.sh BUILD SECONDS
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
content=$(cd "$here/../content" && pwd)
seeds() {
    case "$1" in
        fuzz_json|fuzz_level_template) ls "$content"/Levels/L01/*_Paths.json "$content"/Levels/L01/*Holders.json ;;
        fuzz_material) ls "$content"/Levels/L01/*.mat.json "$content"/Materials/*.mat.json ;;
        fuzz_png) ls "$content"/Rewards/*.png ;;
        fuzz_wav) ls "$content"/Sounds/button_click.wav "$content"/Sounds/cut_snip.wav ;;
        fuzz_catalogue_levels) echo "$here/seeds/levels.json" ;;   # one level: each input reads its pictures
        fuzz_catalogue_rewards) echo "$content/Catalogue/rewards.json" ;;
        fuzz_catalogue_sounds) echo "$content/Catalogue/sounds.json" ;;
        fuzz_catalogue_tools) echo "$content/Catalogue/tools.json" ;;
        fuzz_save_store) echo "$here/seeds/save.json" ;;
        fuzz_data_folder) ls "$here"/seeds/data-folder-*.bin ;;
        fuzz_input_script) echo "$here/seeds/taps.txt" ;;
    esac
}
status=0
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    for s in $(seeds "$name"); do cp -n "$s" "$corpus/"; done
    echo "== $name ($seconds s)"
    if ! "$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$build/$name-" "$corpus" 2>"$build/$name.log"; then
        echo "   found a problem: see $build/$name.log"
        status=1
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$name.log" | sed 's/^/   /' || true
done
exit $status
