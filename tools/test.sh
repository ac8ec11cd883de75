#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds Stickfray and its tests and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target all_tests
ctest --preset release
