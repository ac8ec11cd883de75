#!/usr/bin/env bash
# Builds the Debian package build/release/stickfray_VERSION_ARCH.deb (its library
# dependencies are read from the binary by dpkg-shlibdeps). Install it with
#   sudo apt-get install ./build/release/stickfray_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh package
cmake --preset release >/dev/null
cmake --build --preset release --target install_files
(cd build/release && cpack -G DEB)
ls build/release/stickfray_*.deb
