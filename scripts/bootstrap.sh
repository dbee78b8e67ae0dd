#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Usage: bootstrap.sh [content]
# Only what is missing is installed; nothing is printed when all is there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libopenal-dev libglm-dev nlohmann-json3-dev libfmt-dev libstb-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
)

# `bootstrap.sh content` adds what `make content` alone needs to render the music: a
# synthesiser library, its General MIDI sound font and a Vorbis encoder.
if [ "${1:-}" = "content" ]; then
  packages+=(libfluidsynth-dev fluid-soundfont-gm libvorbis-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
