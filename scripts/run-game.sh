#!/usr/bin/env bash
# Fresh Debian 12 machine: install what is needed, build the game alone (no tests, no benchmarks) in
# build/game, start it in a window. Arguments go to the game (e.g. --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset game >/dev/null
cmake --build --preset game -j "$(nproc)"
exec ./build/game/tumbleward "$@"
