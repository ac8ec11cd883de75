#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds Stickfray and starts it.
# Any options are passed to the game (for example: tools/play.sh --mode cpu).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target stickfray
exec build/release/src/stickfray "$@"
