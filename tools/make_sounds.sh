#!/usr/bin/env bash
# Makes the game's sounds from nothing but oscillators: a 12-second background-music loop and four short effects
# (win, loss, bonus, button click), written as small mono OGG files to resources/audio/.
# Needs SoX with its OGG format (Debian: apt-get install sox libsox-fmt-base). The game itself never needs SoX:
# the files are committed; run this again only to change them.
set -euo pipefail

if ! command -v sox >/dev/null; then
  echo "make_sounds: sox is missing (apt-get install sox libsox-fmt-base)" >&2
  exit 1
fi

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$repo/resources/audio"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# SoX's plucked string needs 44.1 kHz; the files are stored at half that, plenty for these tones.
rate=44100
stored_rate=22050
# Every intermediate file is mono and undithered, so that a rerun makes the same samples.
gen() { sox -D -r "$rate" -c "$1" -n -c 1 "$2" synth "${@:3}"; }
cat_wavs() { sox -D "$@"; }
# Vorbis quality -1 to 10; low is plenty for soft synthesised tones and keeps the files small.
to_ogg() { sox -D "$1" -C "$2" "$out/$3.ogg" rate "$stored_rate"; }

# ---- background music: four chords of 3 s each, a pad, a bass and a plucked arpeggio ----
# Pitches as semitones from A4 (440 Hz). C - Am - F - G.
chords=(
  "-9 -5 -2"    # C4 E4 G4
  "-12 -9 -5"   # A3 C4 E4
  "-16 -12 -9"  # F3 A3 C4
  "-14 -10 -7"  # G3 B3 D4
)
roots=(-33 -36 -28 -26)  # C2 A1 F2 G2, under each chord
# The arpeggio walks each chord an octave up: 1 3 5 3 1 5 3 5 (eighths at 0.375 s).
walk=(0 1 2 1 0 2 1 2)

pads=() bass=() notes=()
for i in "${!chords[@]}"; do
  read -r a b c <<<"${chords[$i]}"
  gen 3 "$work/pad$i.wav" 3 triangle "%$a" sine "%$b" sine "%$c" fade h 0.6 3 0.9 vol 0.55
  pads+=("$work/pad$i.wav")
  gen 1 "$work/bass$i.wav" 3 sine "%${roots[$i]}" fade h 0.05 3 1.2 vol 0.7
  bass+=("$work/bass$i.wav")
  tones=("$a" "$b" "$c")
  for j in "${!walk[@]}"; do
    f="$work/note${i}_$j.wav"
    gen 1 "$f" 0.375 pluck "%$((tones[walk[j]] + 12))" fade q 0.005 0.375 0.3 vol 0.3
    notes+=("$f")
  done
done
cat_wavs "${pads[@]}" "$work/pad.wav"
cat_wavs "${bass[@]}" "$work/bass.wav"
cat_wavs "${notes[@]}" "$work/arp.wav"
sox -D -m "$work/pad.wav" "$work/bass.wav" "$work/arp.wav" "$work/music.wav" lowpass 5000 norm -4
to_ogg "$work/music.wav" -1 background_music

# ---- win: a bright rising arpeggio with a ringing last note ----
parts=()
for n in 3 7 10; do
  gen 1 "$work/win$n.wav" 0.1 pluck "%$n" fade q 0.003 0.1 0.04
  parts+=("$work/win$n.wav")
done
gen 2 "$work/win_top.wav" 0.7 pluck %15 sine %22 fade q 0.003 0.7 0.55
cat_wavs "${parts[@]}" "$work/win_top.wav" "$work/win_raw.wav"
sox -D "$work/win_raw.wav" "$work/win.wav" echo 0.8 0.6 70 0.25 norm -3
to_ogg "$work/win.wav" 2 win

# ---- loss: three soft falling notes ----
gen 1 "$work/loss1.wav" 0.22 triangle %-2 fade h 0.01 0.22 0.08
gen 1 "$work/loss2.wav" 0.22 triangle %-6 fade h 0.01 0.22 0.08
gen 1 "$work/loss3.wav" 0.6 triangle %-9 fade h 0.01 0.6 0.45
cat_wavs "$work/loss1.wav" "$work/loss2.wav" "$work/loss3.wav" "$work/loss_raw.wav"
sox -D "$work/loss_raw.wav" "$work/loss.wav" lowpass 2500 norm -5
to_ogg "$work/loss.wav" 2 loss

# ---- bonus: an upward sweep ending in two chimes ----
gen 1 "$work/bonus_sweep.wav" 0.22 sine 600:1800 fade q 0.01 0.22 0.05 vol 0.6
gen 1 "$work/bonus_a.wav" 0.1 pluck %19 fade q 0.003 0.1 0.03
gen 1 "$work/bonus_b.wav" 0.45 pluck %24 fade q 0.003 0.45 0.35
cat_wavs "$work/bonus_sweep.wav" "$work/bonus_a.wav" "$work/bonus_b.wav" "$work/bonus_raw.wav"
sox -D "$work/bonus_raw.wav" "$work/bonus.wav" norm -3
to_ogg "$work/bonus.wav" 2 bonus

# ---- button click: a short soft tick ----
gen 2 "$work/click_raw.wav" 0.045 sine 1400 pluck 2200 fade q 0.001 0.045 0.04
sox -D "$work/click_raw.wav" "$work/click.wav" lowpass 4000 norm -6
to_ogg "$work/click.wav" 2 button_click

for f in background_music win loss bonus button_click; do
  printf 'make_sounds: %-18s %6s bytes  %s s\n' "$f.ogg" "$(stat -c %s "$out/$f.ogg")" "$(soxi -D "$out/$f.ogg")"
done
