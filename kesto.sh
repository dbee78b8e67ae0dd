#!/bin/sh
# Installs the Debian packages the build needs (make among them), then runs a make target:
#   ./kesto.sh run      builds and plays
#   ./kesto.sh test     builds and runs every test
# Anything after the target goes to make as well, e.g. ./kesto.sh run ARGS="--help".
set -eu
cd "$(dirname "$0")"
bash scripts/bootstrap.sh
if [ "${1:-}" = "run" ]; then
  shift
  make --no-print-directory build "$@"
  command=$(make --no-print-directory -s run-command "$@")
  exec sh -c "exec $command"
fi
exec make --no-print-directory "$@"
