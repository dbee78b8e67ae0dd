#!/usr/bin/env bash
# Runs the suite of a build folder through CTest: bash scripts/run-tests.sh BUILD JOBS.
# On a terminal CTest keeps one progress line; in a log the passing tests are counted, a line
# for each tenth of the suite, and only what failed is shown whole, with CTest's summary.
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
cd "$build"
if [ -t 1 ]; then
  exec ctest --progress --output-on-failure -j "$jobs"
fi
status=0
ctest --output-on-failure -j "$jobs" | awk '
  /^ *Start +[0-9]+: / { next }
  match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$/) {
    split($1, n, "/"); done = n[1]; total = n[2]
    step = int(total / 10); if (step < 1) step = 1
    if (done % step == 0 || done == total) printf "tests: %d of %d done\n", done, total
    next
  }
  { print; fflush() }
' || status=$?
exit "$status"
