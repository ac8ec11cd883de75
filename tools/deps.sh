#!/usr/bin/env bash
# Installs the Debian packages Stickfray needs (as root, or through sudo).
#   tools/deps.sh                 building, playing and testing
#   tools/deps.sh bench           also the benchmarks' tools (tools/bench.sh runs this)
#   tools/deps.sh package         also what the Debian package is made with (tools/package.sh)
#   tools/deps.sh sanitize        also the compiler of the sanitize preset (clang; CI runs this)
#   tools/deps.sh fuzz            also clang and libFuzzer (tools/fuzz.sh)
#   tools/deps.sh --list [GROUP]  prints the package names, one a line, and installs nothing
# .ci/check-deps holds the build to this list: a header or library from any other package
# fails CI.
set -euo pipefail
base=(build-essential cmake ninja-build pkg-config
      libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev zlib1g-dev
      libgtest-dev fonts-dejavu-core)
bench=(libbenchmark-dev valgrind xvfb)
package=(file)  # cpack reads the binary's library dependencies with it
sanitize=(clang libclang-rt-dev)  # the runtime of the sanitizers is only recommended by clang
fuzz=(clang libclang-rt-dev)  # libFuzzer comes with the sanitizers' runtime

list=false
if [ "${1:-}" = --list ]; then list=true; shift; fi
pkgs=("${base[@]}")
case "${1:-}" in
  "") ;;
  bench) pkgs+=("${bench[@]}") ;;
  package) pkgs+=("${package[@]}") ;;
  sanitize) pkgs+=("${sanitize[@]}") ;;
  fuzz) pkgs+=("${fuzz[@]}") ;;
  *) echo "usage: tools/deps.sh [--list] [bench|package|sanitize|fuzz]" >&2; exit 2 ;;
esac
if $list; then printf '%s\n' "${pkgs[@]}"; exit 0; fi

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
