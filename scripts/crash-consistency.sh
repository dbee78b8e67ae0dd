#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of `--headless --autoplay`, KILLS times
# (100 by default; the test suite does 10), and checks after each kill that the next boot
# finds a whole record in range with no duplicate items and no progress lost, and that no
# temporary file is left behind; then kills it inside each step of a level and checks that the
# next boot is back in that step with the earlier steps done and plays the round out.
# Needs a build: make build (or BUILD=build-asan).
# Usage: scripts/crash-consistency.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
kills=${1:-100}
if [ ! -x "$build/kesto_app_tests" ]; then
    echo "crash-consistency: no $build/kesto_app_tests; run make build first" >&2
    exit 2
fi
KESTO_CRASH_KILLS=$kills "$build/kesto_app_tests" --gtest_filter='CrashConsistencyTest.*' --gtest_brief=1
