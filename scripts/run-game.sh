#!/usr/bin/env bash
# Fresh Debian 12 machine: install what is needed, build, start the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec ./build/release/tumbleward "$@"
