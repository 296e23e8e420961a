#!/usr/bin/env bash
# Retakes the README's picture, docs/screenshot.png, headless from docs/screenshot.tws. The other screens the
# script shoots on the way (splash, the hub's leave dialog, patient selection) stay in build/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset game >/dev/null
cmake --build --preset game -j "$(nproc)" >/dev/null
out=build/screenshots
rm -rf "$out"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/game/tumbleward --headless --script docs/screenshot.tws \
  --size 360x640 --screenshot-dir "$out"
cp "$out/treatment.png" docs/screenshot.png
echo "docs/screenshot.png: $(stat -c %s docs/screenshot.png) bytes"
