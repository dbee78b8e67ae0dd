# Sourced by the shots-*.sh scripts: ROOT, BUILD and an absolute OUT (their first argument,
# default /tmp/kesto-shots), with the game built.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-/tmp/kesto-shots}"
BUILD="${BUILD:-$ROOT/build}"

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

if [[ ! -x "$BUILD/kesto" ]]; then
    cmake -S "$ROOT" -B "$BUILD" >/dev/null
fi
cmake --build "$BUILD" --target kesto -j "$(nproc)" >/dev/null
