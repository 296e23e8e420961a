#!/usr/bin/env bash
# The hearing test's four instruments, each a short phrase of its own that loops while the child listens, made
# with sox the same on every run (-R fixed noise seed, -D no dither); mono, 22050 Hz, 16-bit WAV.
#   assets/sounds/ear/generate_instruments.sh
set -euo pipefail
cd "$(dirname "$0")"
command -v sox >/dev/null || { echo "generate_instruments.sh needs sox (apt-get install sox)" >&2; exit 1; }
RATE=22050
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
sx() { sox -D -R "$@"; }
note() {  # note FILE SECONDS SYNTH... : one note
    local f=$1 len=$2
    shift 2
    # pluck wants a CD rate: make it there, then bring it down
    sx -r 44100 -c 1 -n -b 16 "$f.hi.wav" synth "$len" "$@"
    sx "$f.hi.wav" -r "$RATE" "$f"
}

# piano: plucked tones with a quick decay, C E G E C
i=0
for n in C4 E4 G4 E4 C5; do
    note "$tmp/p$i.wav" 0.4 pluck "$n" fade q 0 0.4 0.3 vol 0.8
    i=$((i + 1))
done
sx "$tmp"/p{0,1,2,3,4}.wav Piano.wav

# drums: a low thump and a noise snap, boom tak boom boom tak
note "$tmp/boom.wav" 0.3 sine 90-40 fade q 0 0.3 0.25 vol 0.9
note "$tmp/tak.wav" 0.3 whitenoise fade q 0 0.12 0.1 vol 0.5 highpass 1500
sx "$tmp/boom.wav" "$tmp/tak.wav" "$tmp/boom.wav" "$tmp/boom.wav" "$tmp/tak.wav" Drums.wav

# violin: long bowed notes, a sawtooth with vibrato, G A B
i=0
for n in G4 A4 B4; do
    note "$tmp/v$i.wav" 0.6 sawtooth "$n" sine 5 fade h 0.1 0.6 0.1 lowpass 3000 tremolo 6 20 vol 0.5
    i=$((i + 1))
done
sx "$tmp"/v{0,1,2}.wav Violin.wav

# guitar: a strummed chord, each string a pluck a moment after the one before
i=0
for n in E3 B3 E4 G#4; do
    note "$tmp/s$i.wav" 1.6 pluck "$n" pad "0.0$((i * 3))" fade q 0 1.6 1.0 vol 0.5
    i=$((i + 1))
done
sx -m "$tmp"/s{0,1,2,3}.wav "$tmp/g.wav"
sx "$tmp/g.wav" "$tmp/g.wav" Guitar.wav
