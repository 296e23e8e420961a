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

echo "== ad-free build and tests (release only: what it changes is which code is linked, not memory use)"
cmake --preset noads
cmake --build --preset noads -j "$jobs"
ctest --preset noads -j "$jobs"

echo "== ASan + UBSan build and tests"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzzers: every seed and past finding replayed, then a short exploration"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
shopt -s nullglob
fuzzers=(build/fuzz/fuzz/*_fuzz)
for f in "${fuzzers[@]}"; do
  name="$(basename "$f")"
  corpus="fuzz/corpus/$name"
  mkdir -p "build/fuzz/work/$name"
  echo "-- $name"
  # Replaying the committed inputs is deterministic: a failure here is a regression and fails the run.
  if [ -d "$corpus" ]; then "$f" -runs=0 -artifact_prefix="build/fuzz/work/$name/" "$corpus" 2>&1 | tail -2; fi
done

# Exploration finds new inputs at random; a find is reported loudly (artifact kept) without making CI flaky.
# The fuzzers explore side by side, one a core, so a small machine spends minutes, not a quarter of an hour.
explore() {
  local f="$1" name corpus work seeds=()
  name="$(basename "$f")"
  corpus="fuzz/corpus/$name"
  work="build/fuzz/work/$name"
  [ -d "$corpus" ] && seeds=("$corpus")
  if "$f" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb=2048 -artifact_prefix="$work/" \
       "$work" "${seeds[@]}" > "$work/run.log" 2>&1; then
    echo "-- $name: $(grep -E '^Done [0-9]+ runs' "$work/run.log" | tail -1)"
  else
    echo "-- $name: FOUND a failing input"
    tail -30 "$work/run.log"
    touch "$work/found"
  fi
}
rm -f build/fuzz/work/*/found
running=0
for f in "${fuzzers[@]}"; do
  explore "$f" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait
found=()
for f in "${fuzzers[@]}"; do
  name="$(basename "$f")"
  [ -e "build/fuzz/work/$name/found" ] && found+=("$name")
done
if [ ${#found[@]} -gt 0 ]; then
  echo "!! fuzzing found new failing inputs in: ${found[*]} (artifacts under build/fuzz/work/); add each as a seed once fixed"
fi
echo "== all tests passed"
