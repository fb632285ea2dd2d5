#!/usr/bin/env bash
# Start-up figures with hostile data: the time to the game screen and the peak memory of the whole
# program (headless, sounds converted as the real program does), on the game's own data and on
# copies of it where one file is replaced by one that hostilegen made inside every reader's cap.
# Prints them; never fails the run on a figure.
# Usage: hostile_figures.sh BUILD_DIR
set -u
build=$(readlink -f "${1:-build/test}")
run="$build/bench/startup/startup_run"
gen="$build/tools/hostilegen/hostilegen"
data="$build/data"
for f in "$run" "$gen"; do [ -x "$f" ] || { echo "hostile figures skipped: no $f"; exit 0; }; done
[ -f "$data/clp/intro.clp" ] || { echo "hostile figures skipped: no generated data in $data"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" --out "$work/hostile" || { echo "hostile figures skipped: hostilegen failed"; exit 0; }

# A copy of the data made of links, with the named files (path=replacement) put in their place.
copy() {
  local dir="$work/case" pair
  rm -rf "$dir"
  cp -rs "$data" "$dir"
  for pair in "$@"; do
    rm -f "$dir/${pair%%=*}"
    cp "${pair#*=}" "$dir/${pair%%=*}"
  done
}
figure() {  # label, then path=replacement pairs
  local label=$1
  shift
  copy "$@"
  local start out code
  start=$(date +%s%N)
  out=$(timeout 120 "$run" "$work/case" 2>/dev/null)
  code=$?
  # A file the program cannot do without (the intro) ends it with its error: no game screen.
  [ -n "$out" ] || out="no game screen: ended with code $code after $(( ($(date +%s%N) - start) / 1000000 )) ms"
  printf '%-44s %s\n' "$label:" "$out"
}
h=$work/hostile
figure "the game's own data" 
figure "shadow clip of 10,000 empty sequences" "clp/shadow.clp=$h/shadow.clp"
figure "shadow clip of 64 sequences, 960 frames" "clp/shadow.clp=$h/shadow_full.clp"
figure "intro JPEG of 20,000 scans" "clp/intro.clp=$h/intro.clp"
figure "help of 400 tags naming a 4096 x 4096 JPEG" "help.dat=$h/help.dat" "large.jpg=$h/large.jpg"
figure "seven 1 MiB WAVs at 4 kHz" "wav/i0.wav=$h/long.wav" "wav/i1.wav=$h/long.wav" "wav/i2.wav=$h/long.wav" \
  "wav/i3.wav=$h/long.wav" "wav/i4.wav=$h/long.wav" "wav/i5.wav=$h/long.wav" "wav/i6.wav=$h/long.wav"
exit 0
