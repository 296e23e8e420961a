#!/usr/bin/env bash
# Regenerates the synthesised sounds under assets/sounds/ with sox. Byte-for-byte reproducible: tones and
# envelopes only (no noise), 16-bit mono WAV, no dither.
#   assets/sounds/generate.sh            # all
set -euo pipefail
cd "$(dirname "$0")"
command -v sox >/dev/null || { echo "generate.sh needs sox (apt-get install sox)" >&2; exit 1; }

RATE=22050
# The engine test scenes' sounds live with those scenes, outside the game's assets.
engine="../../tests/assets/sounds/engine"
mkdir -p "$engine"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
out() { sox -D -R "$@"; }  # -D: no dither, -R: repeatable

# note FILE LENGTH NOTE [VOLUME]: a soft plucked tone with a quick decay
note() {
  out -n -r "$RATE" -c 1 -b 16 "$1" synth "$2" pluck "$3" fade q 0.005 "$2" "$(awk "BEGIN { print $2 * 0.6 }")" vol "${4:-0.5}"
}
# rest FILE LENGTH
rest() { out -n -r "$RATE" -c 1 -b 16 "$1" trim 0 "$2"; }

# ---- engine/loop: a four-bar, 120 bpm music-box tune that loops without a seam
melody=(C5 E5 G5 E5  F5 A5 C6 A5  E5 G5 C6 G5  D5 F5 B5 G5)
bass=(C3 C3 F3 F3  C3 C3 G3 G3)
i=0; parts=()
for n in "${melody[@]}"; do note "$tmp/m$i.wav" 0.25 "$n" 0.45; parts+=("$tmp/m$i.wav"); i=$((i+1)); done
out "${parts[@]}" "$tmp/melody.wav"
i=0; parts=()
for n in "${bass[@]}"; do
  out -n -r "$RATE" -c 1 -b 16 "$tmp/b$i.wav" synth 0.5 triangle "$n" fade q 0.01 0.5 0.3 vol 0.35
  parts+=("$tmp/b$i.wav"); i=$((i+1))
done
out "${parts[@]}" "$tmp/bass.wav"
out -m "$tmp/melody.wav" "$tmp/bass.wav" "$tmp/pass.wav"
cp "$tmp/pass.wav" "$engine/loop.wav"

# ---- engine/click: a short wooden tick for buttons
out -n -r "$RATE" -c 1 -b 16 "$engine/click.wav" synth 0.06 sine 1400 synth 0.06 sine fmod 700 fade q 0.002 0.06 0.05 vol 0.6

# ---- engine/sparkle: three rising bell notes
note "$tmp/s1.wav" 0.09 E6 0.4
note "$tmp/s2.wav" 0.09 G6 0.4
note "$tmp/s3.wav" 0.25 C7 0.4
out "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/s3.wav" "$engine/sparkle.wav"

echo "sounds written to $engine"
