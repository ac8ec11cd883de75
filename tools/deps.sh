#!/usr/bin/env bash
# Installs the Debian packages Stickfray builds and runs with (needs root or sudo).
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev zlib1g-dev
      libgtest-dev libbenchmark-dev fonts-dejavu-core)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
