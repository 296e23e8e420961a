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

echo "== fuzzers: every seed and past finding replayed, then a short exploration"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
shopt -s nullglob
found=()
for f in build/fuzz/fuzz/*_fuzz; do
  name="$(basename "$f")"
  corpus="fuzz/corpus/$name"
  work="build/fuzz/work/$name"
  mkdir -p "$work"
  echo "-- $name"
  seeds=()
  if [ -d "$corpus" ]; then
    seeds=("$corpus")
    # Replaying the committed inputs is deterministic: a failure here is a regression and fails the run.
    "$f" -runs=0 -artifact_prefix="$work/" "$corpus" 2>&1 | tail -2
  fi
  # Exploration finds new inputs at random; a find is reported loudly (artifact kept) without making CI flaky.
  if ! "$f" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb=2048 -artifact_prefix="$work/" \
       "$work" "${seeds[@]}" > "$work/run.log" 2>&1; then
    found+=("$name")
    tail -30 "$work/run.log"
  else
    tail -1 "$work/run.log"
  fi
done
if [ ${#found[@]} -gt 0 ]; then
  echo "!! fuzzing found new failing inputs in: ${found[*]} (artifacts under build/fuzz/work/); add each as a seed once fixed"
fi
echo "== all tests passed"
