#!/usr/bin/env bash
# Regenerates the five games' sounds with sox, byte for byte the same on every run (-R fixes the noise seed,
# -D turns dither off). Every file is mono, 22050 Hz, 16-bit WAV.
#   shell/<SoundName>.wav   the effects, one per sound name; all games share them (keeps the download small)
#   <game>/Music.wav        each game's own tune, an 8 s loop that joins without a seam
#
#   assets/sounds/games/generate.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "generate.sh needs sox (apt-get install sox)" >&2; exit 1; }

RATE=22050
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p shell hospital dentist ear hand foot

sx() { sox -D -R "$@"; }
# syn FILE LENGTH SYNTH-ARGS... [EFFECTS...]: one synthesised voice, at half level before the effects so that
# filters have headroom
syn() {
    local f=$1 len=$2 gen=() fx=()
    shift 2
    for a in "$@"; do
        if [ ${#fx[@]} -eq 0 ]; then
            case $a in fade | lowpass | highpass | tremolo | vol | pad | trim | synth) fx+=(vol 0.5 "$a") ;; *) gen+=("$a") ;; esac
        else
            fx+=("$a")
        fi
    done
    sx -r "$RATE" -c 1 -n -b 16 "$f" synth "$len" "${gen[@]}" "${fx[@]}"
}
# mix OUT IN...: the inputs played together (shorter ones padded with silence)
mix() {
    local out=$1
    shift
    if [ $# -eq 1 ]; then cp "$1" "$out"; return; fi
    sx -m "$@" "$out"  # averages; the final norm restores the level
}
# at IN SECONDS OUT: IN delayed by SECONDS
at() { sx "$1" "$3" pad "$2"; }
# save NAME IN... : the mix of the inputs, levelled to -4 dBFS, as shell/NAME.wav
save() {
    local name=$1
    shift
    mix "$tmp/_save.wav" "$@"
    sx "$tmp/_save.wav" -r "$RATE" -c 1 -b 16 "shell/$name.wav" norm -4
}
# bell FILE LENGTH FREQ: a struck tone with a glassy overtone, dying away over its length
bell() {
    syn "$tmp/_b1.wav" "$2" sine "$3" fade l 0.003 "$2" "$2" vol 0.6
    syn "$tmp/_b2.wav" "$2" sine "$(awk "BEGIN { print $3 * 2.76 }")" fade l 0.002 "$2" "$2" vol 0.15
    mix "$1" "$tmp/_b1.wav" "$tmp/_b2.wav"
}
# blip FILE LENGTH SWEEP [TYPE]: a short enveloped tone or sweep ("400:1200")
blip() { syn "$1" "$2" "${4:-sine}" "$3" fade q 0.004 "$2" "$(awk "BEGIN { print $2 * 0.7 }")"; }
# puff FILE LENGTH COLOUR LOWPASS: a soft breath of noise
puff() { syn "$1" "$2" "$3" lowpass "$4" fade h 0.02 "$2" "$(awk "BEGIN { print $2 * 0.6 }")"; }
# hiss FILE LENGTH HIGHPASS: a bright burst of noise
hiss() { syn "$1" "$2" whitenoise highpass "$3" fade q 0.002 "$2" "$(awk "BEGIN { print $2 * 0.8 }")"; }
t() { echo "$tmp/$1.wav"; }

# ---------------------------------------------------------------- interface
blip "$(t a)" 0.07 1300:520
hiss "$(t b)" 0.012 3000
save ButtonClick "$(t a)" "$(t b)"

blip "$(t a)" 0.26 320:1500
bell "$(t b)" 0.3 1047; at "$(t b)" 0.18 "$(t c)"
puff "$(t d)" 0.3 pinknoise 2500
save PopupArrive "$(t a)" "$(t c)" "$(t d)"

blip "$(t a)" 0.3 1500:280
puff "$(t b)" 0.32 pinknoise 1800
save PopupDepart "$(t a)" "$(t b)"

bell "$(t a)" 0.14 1319
bell "$(t b)" 0.28 1976; at "$(t b)" 0.07 "$(t c)"
save SmallParticle "$(t a)" "$(t c)"

parts=()
k=0
for f in 1047 1319 1568 2093 2637; do
    bell "$(t n$k)" 0.45 "$f"
    at "$(t n$k)" "$(awk "BEGIN { print $k * 0.08 }")" "$(t p$k)"
    parts+=("$(t p$k)")
    k=$((k + 1))
done
syn "$(t s)" 0.8 sine 3200 tremolo 14 90 fade q 0.05 0.8 0.5 vol 0.2
save BigParticle "${parts[@]}" "$(t s)"

blip "$(t a)" 0.12 784 triangle
bell "$(t b)" 0.5 1047; at "$(t b)" 0.11 "$(t c)"
bell "$(t d)" 0.6 523; at "$(t d)" 0.11 "$(t e)"
save CharacterSelected "$(t a)" "$(t c)" "$(t e)"

parts=()
k=0
for n in 523 659 784; do
    blip "$(t u$k)" 0.13 "$n" triangle
    at "$(t u$k)" "$(awk "BEGIN { print $k * 0.12 }")" "$(t v$k)"
    parts+=("$(t v$k)")
    k=$((k + 1))
done
bell "$(t w)" 0.8 1047; at "$(t w)" 0.36 "$(t x)"
syn "$(t y)" 0.8 triangle 262 fade q 0.01 0.8 0.6 vol 0.5; at "$(t y)" 0.36 "$(t yy)"
bell "$(t sp1)" 0.3 2637; at "$(t sp1)" 0.5 "$(t sp2)"
bell "$(t sp3)" 0.3 3136; at "$(t sp3)" 0.62 "$(t sp4)"
save CharacterUnlockedSound "${parts[@]}" "$(t x)" "$(t yy)" "$(t sp2)" "$(t sp4)"

# ---------------------------------------------------------------- water, liquids, creams
parts=()
k=0
for sweep in 1900:700 1700:600 1500:520; do
    blip "$(t d$k)" 0.09 "$sweep"
    at "$(t d$k)" "$(awk "BEGIN { print $k * 0.24 }")" "$(t e$k)"
    parts+=("$(t e$k)")
    k=$((k + 1))
done
save IceMelting "${parts[@]}"

syn "$(t a)" 0.55 sine 520:160 tremolo 13 70 fade q 0.03 0.55 0.2
puff "$(t b)" 0.55 brownnoise 900
save LiquidSuck "$(t a)" "$(t b)"

parts=()
k=0
for sweep in 220:480 260:540 200:460; do
    blip "$(t g$k)" 0.13 "$sweep"
    at "$(t g$k)" "$(awk "BEGIN { print $k * 0.23 }")" "$(t h$k)"
    parts+=("$(t h$k)")
    k=$((k + 1))
done
save SyrupSound "${parts[@]}"

syn "$(t a)" 0.38 sine 320:120 tremolo 28 60 fade q 0.02 0.38 0.2
puff "$(t b)" 0.3 brownnoise 600
save CremeSound "$(t a)" "$(t b)"

syn "$(t a)" 0.18 sine 160:620 tremolo 22 50 fade q 0.01 0.18 0.05
blip "$(t b)" 0.06 950:300; at "$(t b)" 0.2 "$(t c)"
save BlueDirtSound "$(t a)" "$(t c)"

# ---------------------------------------------------------------- sprays, powders, wraps
syn "$(t a)" 0.6 whitenoise highpass 3000 lowpass 9000 tremolo 6 20 fade q 0.03 0.6 0.25
save SpraySound "$(t a)"

puff "$(t a)" 0.32 brownnoise 1500
bell "$(t b)" 0.3 1568
sx "$(t b)" "$(t c)" vol 0.35 pad 0.12
save PowderSound "$(t a)" "$(t c)"

syn "$(t a)" 0.2 pinknoise highpass 1500 tremolo 45 90 fade q 0.01 0.2 0.05
blip "$(t b)" 0.08 220:90; at "$(t b)" 0.24 "$(t c)"
save BandageSound "$(t a)" "$(t c)"

syn "$(t a)" 0.5 pinknoise highpass 800 lowpass 4000 tremolo 7 60 fade h 0.08 0.5 0.25
save DressingSound "$(t a)"

puff "$(t a)" 0.6 pinknoise 1100
save BlanketSound "$(t a)"

syn "$(t a)" 0.55 whitenoise highpass 1500 lowpass 6000 tremolo 19 95 fade q 0.02 0.55 0.15
save GrickalicaSound "$(t a)"

syn "$(t a)" 0.45 sine 2000:2500 tremolo 10 70 fade q 0.03 0.45 0.15 vol 0.6
bell "$(t b)" 0.3 2637; at "$(t b)" 0.35 "$(t c)"
bell "$(t d)" 0.3 3520; at "$(t d)" 0.45 "$(t e)"
save PolishingSound "$(t a)" "$(t c)" "$(t e)"

syn "$(t a)" 0.45 sine 1150-1500 tremolo 17 80 fade q 0.02 0.45 0.12
syn "$(t b)" 0.45 pinknoise highpass 2000 fade q 0.02 0.45 0.12 vol 0.3
save SpongeSound "$(t a)" "$(t b)"

syn "$(t a)" 0.45 brownnoise highpass 300 tremolo 30 80 fade q 0.01 0.45 0.2
hiss "$(t b)" 0.3 1800
sx "$(t b)" "$(t c)" vol 0.4
save SnowShowelSound "$(t a)" "$(t c)"

# ---------------------------------------------------------------- machines and tools
syn "$(t a)" 0.9 square 110 lowpass 600 fade q 0.05 0.9 0.2 vol 0.5
syn "$(t b)" 0.7 sine 400:1200 fade q 0.05 0.7 0.1 vol 0.5
bell "$(t c)" 0.3 1760; at "$(t c)" 0.65 "$(t d)"
save RendgenSound "$(t a)" "$(t b)" "$(t d)"

blip "$(t a)" 0.18 2300:420
at "$(t a)" 0.24 "$(t b)"
save LaserSound "$(t a)" "$(t b)"

syn "$(t a)" 0.9 sawtooth 880 synth 0.9 sine fmod 30 lowpass 3000 tremolo 24 35 fade q 0.06 0.9 0.15 vol 0.6
save FillingSound "$(t a)"

syn "$(t a)" 1.0 brownnoise lowpass 2500 fade q 0.12 1.0 0.25
syn "$(t b)" 1.0 sine 230 tremolo 40 30 fade q 0.12 1.0 0.25 vol 0.4
save DryerSound "$(t a)" "$(t b)"

parts=()
for s in 0 0.4 0.8; do
    puff "$(t q$s)" 0.22 brownnoise 1200
    blip "$(t r$s)" 0.2 600:900
    mix "$(t s$s)" "$(t q$s)" "$(t r$s)"
    at "$(t s$s)" "$s" "$(t o$s)"
    parts+=("$(t o$s)")
done
save PressurePumpSound "${parts[@]}"

syn "$(t a)" 0.3 square 90 tremolo 40 80 lowpass 2000 fade q 0.01 0.3 0.05 vol 0.5
syn "$(t b)" 0.28 sine 200:800 synth 0.28 sine fmod 12 fade q 0.01 0.28 0.12
at "$(t b)" 0.3 "$(t c)"
save ElectroshockSound "$(t a)" "$(t c)"

blip "$(t a)" 0.1 2093
at "$(t a)" 0.2 "$(t b)"
blip "$(t c)" 0.22 2093; at "$(t c)" 0.4 "$(t d)"
save ThermometerSound "$(t a)" "$(t b)" "$(t d)"

parts=()
for s in 0 0.7; do
    blip "$(t l$s)" 0.13 75:55
    blip "$(t m$s)" 0.13 150:110
    mix "$(t lm$s)" "$(t l$s)" "$(t m$s)"
    blip "$(t dd$s)" 0.1 65:50
    at "$(t dd$s)" 0.22 "$(t de$s)"
    mix "$(t beat$s)" "$(t lm$s)" "$(t de$s)"
    at "$(t beat$s)" "$s" "$(t bt$s)"
    parts+=("$(t bt$s)")
done
save StetoscopeSound "${parts[@]}"

parts=()
for s in 0 0.25 0.5 0.75; do
    f=3000
    [ "$s" = 0.25 ] || [ "$s" = 0.75 ] && f=2200
    blip "$(t k$s)" 0.03 "$f"
    hiss "$(t kk$s)" 0.01 4000
    mix "$(t km$s)" "$(t k$s)" "$(t kk$s)"
    at "$(t km$s)" "$s" "$(t ko$s)"
    parts+=("$(t ko$s)")
done
save SmallClockSound "${parts[@]}"

hiss "$(t a)" 0.03 2000
blip "$(t b)" 0.04 420:260
mix "$(t c)" "$(t a)" "$(t b)"
at "$(t c)" 0.12 "$(t d)"
save CameraSound "$(t c)" "$(t d)"

hiss "$(t a)" 0.04 3500
blip "$(t b)" 0.03 4000
mix "$(t c)" "$(t a)" "$(t b)"
at "$(t c)" 0.17 "$(t d)"
save ScissorsSound "$(t c)" "$(t d)"

hiss "$(t a)" 0.02 3000
bell "$(t b)" 0.12 2500
mix "$(t c)" "$(t a)" "$(t b)"
save ZanokticaSound "$(t c)"

bell "$(t a)" 0.35 3000
hiss "$(t b)" 0.06 2500
save IceHammerSound "$(t a)" "$(t b)"

bell "$(t a)" 0.7 2637
bell "$(t b)" 0.6 3951
sx "$(t b)" "$(t c)" vol 0.5
save GlassSound "$(t a)" "$(t c)"

# ---------------------------------------------------------------- puzzles, stitches, the blender
blip "$(t a)" 0.04 900
hiss "$(t b)" 0.015 2500
bell "$(t c)" 0.25 1568; at "$(t c)" 0.06 "$(t d)"
bell "$(t e)" 0.3 2093; at "$(t e)" 0.15 "$(t f)"
save BoneMatchedSound "$(t a)" "$(t b)" "$(t d)" "$(t f)"

blip "$(t a)" 0.15 600:2400
syn "$(t b)" 0.15 whitenoise highpass 3000 tremolo 60 90 fade q 0.005 0.15 0.05 vol 0.3
blip "$(t c)" 0.03 3000; at "$(t c)" 0.17 "$(t d)"
save WoundStichedSound "$(t a)" "$(t b)" "$(t d)"

blip "$(t a)" 0.1 620:150
syn "$(t b)" 0.85 sawtooth 160 lowpass 900 tremolo 9 40 fade q 0.1 0.85 0.2 vol 0.5
at "$(t b)" 0.15 "$(t c)"
puff "$(t d)" 0.85 brownnoise 1500; at "$(t d)" 0.15 "$(t e)"
save FruitInBlenderSound "$(t a)" "$(t c)" "$(t e)"

blip "$(t a)" 0.2 330 triangle
syn "$(t b)" 0.38 triangle 262:247 fade q 0.01 0.38 0.25; at "$(t b)" 0.22 "$(t c)"
save WrongFruitBlenderedSound "$(t a)" "$(t c)"

# ---------------------------------------------------------------- tunes
# Notes are NAME:BEATS (R is a rest); voices are pluck, bell, flute, square and triangle.
note() {  # note FILE SECONDS NAME VOICE VOLUME
    local len=$2 tail
    tail=$(awk "BEGIN { print $len * 0.7 }")
    if [ "$3" = R ]; then sx -r "$RATE" -c 1 -n -b 16 "$1" trim 0 "$len"; return; fi
    case $4 in
    pluck)  # the plucked string needs a CD rate; resampled on the way out
        sx -r 44100 -c 1 -n -b 16 -r "$RATE" "$1" synth "$len" pluck "$3" fade q 0.005 "$len" "$tail" vol "$5" ;;
    bell) syn "$1" "$len" sine "$3" fade l 0.004 "$len" "$len" vol "$5" ;;
    flute) syn "$1" "$len" sine "$3" synth "$len" sine fmod 5 tremolo 5 15 fade h 0.03 "$len" "$tail" vol "$5" ;;
    square) syn "$1" "$len" square "$3" lowpass 2400 fade q 0.01 "$len" "$tail" vol "$5" ;;
    triangle) syn "$1" "$len" triangle "$3" fade q 0.01 "$len" "$(awk "BEGIN { print $len * 0.5 }")" vol "$5" ;;
    esac
}
line() {  # line OUT BEAT VOICE VOLUME NOTES...
    local out=$1 beat=$2 voice=$3 vol=$4 files=() k=0
    shift 4
    for tok in "$@"; do
        local name=${tok%%:*} beats=${tok##*:}
        note "$tmp/l$k.wav" "$(awk "BEGIN { print $beat * $beats }")" "$name" "$voice" "$vol"
        files+=("$tmp/l$k.wav")
        k=$((k + 1))
    done
    sx "${files[@]}" "$out"
}
# ticks OUT BEAT COUNT PER-BAR: a soft brush on every beat, louder on each bar's first
ticks() {
    local out=$1 beat=$2 count=$3 per=$4 files=() k=0
    hiss "$tmp/tk.wav" 0.02 5000
    sx "$tmp/tk.wav" "$tmp/tk1.wav" vol 0.12 pad 0 "$(awk "BEGIN { print $beat - 0.02 }")"
    sx "$tmp/tk.wav" "$tmp/tk2.wav" vol 0.06 pad 0 "$(awk "BEGIN { print $beat - 0.02 }")"
    for ((k = 0; k < count; k++)); do
        if ((k % per == 0)); then files+=("$tmp/tk1.wav"); else files+=("$tmp/tk2.wav"); fi
    done
    sx "${files[@]}" "$out"
}
# tune GAME LEAD BEAT BEATS PER-BAR "MELODY" "BASS": 8 s exactly, levelled to -6 dBFS
tune() {
    local game=$1 lead=$2 beat=$3 beats=$4 per=$5
    read -r -a mel <<<"$6"
    read -r -a bas <<<"$7"
    line "$tmp/mel.wav" "$beat" "$lead" 0.5 "${mel[@]}"
    line "$tmp/bas.wav" "$beat" triangle 0.35 "${bas[@]}"
    ticks "$tmp/tic.wav" "$beat" "$beats" "$per"
    mix "$tmp/song.wav" "$tmp/mel.wav" "$tmp/bas.wav" "$tmp/tic.wav"
    sx "$tmp/song.wav" -r "$RATE" -c 1 -b 16 "$game/Music.wav" trim 0 8 norm -6
}

# hospital: C major, 120 bpm, a music box over a walking bass
tune hospital pluck 0.5 16 4 \
    "C5:0.5 E5:0.5 G5:0.5 E5:0.5 F5:0.5 A5:0.5 C6:1 G5:0.5 E5:0.5 C5:0.5 E5:0.5 D5:0.5 F5:0.5 B4:0.5 G4:0.5 C5:0.5 E5:0.5 G5:0.5 C6:0.5 A5:0.5 F5:0.5 D5:0.5 F5:0.5 E5:0.5 G5:0.5 D5:0.5 B4:0.5 C5:2" \
    "C3:1 G3:1 F3:1 C3:1 C3:1 G3:1 G2:1 B2:1 C3:1 E3:1 F3:1 A3:1 G3:1 G2:1 C3:2"
# dentist: F major, 120 bpm, bouncy marimba-like bells in eighths
tune dentist bell 0.5 16 4 \
    "F5:0.5 A5:0.5 C6:0.5 A5:0.5 F5:0.5 A5:0.5 C6:1 A#5:0.5 G5:0.5 E5:0.5 G5:0.5 C6:0.5 A#5:0.5 G5:1 A5:0.5 C6:0.5 F6:0.5 C6:0.5 A5:0.5 F5:0.5 G5:0.5 A5:0.5 G5:0.5 E5:0.5 C5:0.5 E5:0.5 F5:2" \
    "F2:1 F3:1 F2:1 F3:1 C3:1 C2:1 C3:1 E3:1 F2:1 F3:1 A#2:1 D3:1 C3:1 C2:1 F2:2"
# ear: D major waltz, 180 bpm in three, a soft flute
tune ear flute 0.333333 24 3 \
    "D5:1 F#5:1 A5:1 B5:2 A5:1 G5:1 E5:1 C#5:1 D5:3 F#5:1 A5:1 D6:1 C#6:2 B5:1 A5:1 G5:1 E5:1 D5:3" \
    "D3:1 A3:1 A3:1 G2:1 D3:1 D3:1 A2:1 E3:1 E3:1 D3:1 A3:1 A3:1 D3:1 A3:1 A3:1 A2:1 E3:1 E3:1 A2:1 E3:1 E3:1 D3:1 A3:1 D3:1"
# hand: G major, 120 bpm, a skipping chiptune lead
tune hand square 0.5 16 4 \
    "G4:0.5 B4:0.5 D5:1 B4:0.5 D5:0.5 G5:1 E5:0.5 C5:0.5 E5:1 D5:0.5 B4:0.5 A4:1 G4:0.5 B4:0.5 D5:0.5 G5:0.5 F#5:0.5 E5:0.5 D5:0.5 C5:0.5 B4:0.5 A4:0.5 F#4:0.5 A4:0.5 G4:2" \
    "G2:1 D3:1 G2:1 D3:1 C3:1 G3:1 D3:1 A2:1 G2:1 B2:1 C3:1 E3:1 D3:1 D2:1 G2:2"
# foot: B flat major, a gentle jig in six-eight (eighth = 1/3 s)
tune foot pluck 0.333333 24 3 \
    "A#4:1 D5:1 F5:1 A#5:2 F5:1 G5:1 F5:1 D#5:1 D5:3 C5:1 D5:1 D#5:1 F5:2 D5:1 C5:1 A4:1 C5:1 A#4:3" \
    "A#2:3 F3:3 D#3:3 A#2:3 F2:3 F3:3 F2:3 A#2:3"

du -ch shell/*.wav hospital/*.wav dentist/*.wav ear/*.wav hand/*.wav foot/*.wav | tail -1
