#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Usage: bootstrap.sh [content|web|webtest|serve|fuzz]
# Only what is missing is installed; nothing is printed when all is there.
# As root it runs apt-get itself, otherwise through sudo; without either it names
# the packages to ask for and fails.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  libsdl2-dev libepoxy-dev libopenal-dev libglm-dev nlohmann-json3-dev libfmt-dev libstb-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # Core X fonts and xwininfo: the window's "cannot start" dialog under Xvfb, and its test.
  xfonts-base x11-utils
)

# `bootstrap.sh content` adds what `make content` alone needs to render the music: a
# synthesiser library, its General MIDI sound font and a Vorbis encoder.
if [ "${1:-}" = "content" ]; then
  packages+=(libfluidsynth-dev fluid-soundfont-gm libvorbis-dev)
fi

# `bootstrap.sh web` adds the compiler of the browser build (make web).
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten)
fi

# Node.js and npm run the page's server and its browser test. Debian's are enough (bookworm's
# Node 18 runs the pinned test driver); a newer Node already on PATH is used as it is, since
# Debian's npm would replace it.
node_packages() {
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
}

# `bootstrap.sh webtest` adds the browser that plays the browser build and Node.js to drive it
# (make web-test).
if [ "${1:-}" = "webtest" ]; then
  packages+=(chromium)
  node_packages
fi

# `bootstrap.sh serve` adds Node.js for the page's server (make serve).
if [ "${1:-}" = "serve" ]; then
  node_packages
fi

# `bootstrap.sh fuzz` adds clang and its fuzzer and sanitizer runtimes (make fuzz).
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "bootstrap: these Debian packages are missing and installing them needs root:" >&2
    echo "  ${missing[*]}" >&2
    echo "bootstrap: ask someone with root to run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
