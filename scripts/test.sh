#!/usr/bin/env bash
# Builds and runs every test: the release build, the ASan+UBSan build, and a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

echo "== release build and tests"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== ASan + UBSan build and tests"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzzers (short runs)"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
shopt -s nullglob
for f in build/fuzz/fuzz/*_fuzz; do
  corpus="fuzz/corpus/$(basename "$f")"
  mkdir -p "build/fuzz/work/$(basename "$f")"
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  echo "-- $(basename "$f")"
  "$f" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb=2048 "build/fuzz/work/$(basename "$f")" "${seeds[@]}" 2>&1 | tail -3
done
echo "== all tests passed"
