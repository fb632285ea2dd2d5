#!/usr/bin/env bash
# Start-up figures with hostile data: the time to the game screen and the peak memory of the whole
# program (headless, sounds converted as the real program does), on the game's own data and on
# copies of it where files are replaced by ones that hostilegen made inside every reader's cap (and
# a few ordinary files the caps once refused, and some past a cap, whose refusal is timed),
# each the median of three runs (HOSTILE_REPEAT) and also as a multiple of the figures with the
# game's own data. Given a second build (an older one), runs each case on both, one after the
# other, and prints them side by side.
# Prints them; never fails the run on a figure.
# Usage: hostile_figures.sh BUILD_DIR [OTHER_BUILD_DIR]
set -u
build=$(readlink -f "${1:-build/test}")
gen="$build/tools/hostilegen/hostilegen"
data="$build/data"
runs=("$build/bench/startup/startup_run")
[ -n "${2:-}" ] && runs=("$(readlink -f "$2")/bench/startup/startup_run" "${runs[0]}")
for f in "${runs[@]}" "$gen"; do [ -x "$f" ] || { echo "hostile figures skipped: no $f"; exit 0; }; done
[ -f "$data/clp/intro.clp" ] || { echo "hostile figures skipped: no generated data in $data"; exit 0; }
limit=${HOSTILE_SECONDS:-120}
repeat=${HOSTILE_REPEAT:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout 300 "$gen" --out "$work/hostile" || { echo "hostile figures skipped: hostilegen failed"; exit 0; }
[ ${#runs[@]} -eq 2 ] && printf '%-50s %-34s %s\n' "" "${runs[0]%/bench/*}" "${runs[1]%/bench/*}"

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
own_ms=()
own_mb=()
# Build k on the case into result: "T ms, M MB (a x, b x)", the medians of repeat runs and their
# multiples of the game's own data's (the first case's).
measure() {
  local k=$1 start out code r ms=() mb=() m
  for ((r = 0; r < repeat; r++)); do
    start=$(date +%s%N)
    out=$(timeout "$limit" "${runs[$k]}" "$work/case" 2>/dev/null)
    code=$?
    m=$(sed -n 's/^\([0-9]*\) ms to the game screen, peak \([0-9]*\) MB$/\1 \2/p' <<<"$out")
    if [ -z "$m" ]; then
      # A file the program cannot do without (the intro) ends it with its error: no game screen.
      result="no game screen: code $code after $(( ($(date +%s%N) - start) / 1000000 )) ms"
      [ $code -eq 124 ] && result="no game screen after ${limit} s"
      return
    fi
    ms+=("${m% *}")
    mb+=("${m#* }")
  done
  m=$(printf '%s\n' "${ms[@]}" | sort -n | sed -n "$(( (repeat + 1) / 2 ))p")
  ms=$m
  m=$(printf '%s\n' "${mb[@]}" | sort -n | sed -n "$(( (repeat + 1) / 2 ))p")
  mb=$m
  if [ -z "${own_ms[$k]:-}" ]; then
    own_ms[$k]=$ms
    own_mb[$k]=$mb
  fi
  result=$(awk -v ms="$ms" -v mb="$mb" -v oms="${own_ms[$k]}" -v omb="${own_mb[$k]}" \
    'BEGIN { printf "%s ms, %s MB (%.1fx, %.1fx)", ms, mb, ms / (oms > 0 ? oms : 1), mb / (omb > 0 ? omb : 1) }')
}
figure() {  # label, then path=replacement pairs
  local label=$1 k line
  shift
  copy "$@"
  line=$(printf '%-50s' "$label:")
  for k in "${!runs[@]}"; do
    measure "$k"
    line+=$(printf ' %-34s' "$result")
  done
  echo "$line"
}
h=$work/hostile
# Every background picture of the screens, as one file.
backgrounds() {
  local f
  for f in "$data"/clp/bg_*.clp; do echo "clp/${f##*/}=$1"; done
}
# The game's own data first: the other rows are multiples of it.
figure "the game's own data"
figure "shadow clip of 10,000 empty sequences" "clp/shadow.clp=$h/shadow.clp"
figure "shadow clip of 64 sequences, 960 frames" "clp/shadow.clp=$h/shadow_full.clp"
figure "intro JPEG of 20,000 scans" "clp/intro.clp=$h/intro.clp"
figure "help of 400 tags naming a 4096 x 4096 JPEG" "help.dat=$h/help.dat" "large.jpg=$h/large.jpg"
figure "help of 100,000 tags naming one clip" "help.dat=$h/help_clip_tags.dat"
figure "help of 140,000 tags naming missing files" "help.dat=$h/help_missing.dat"
figure "help of 4 MiB of tags with an empty path" "help.dat=$h/help_short.dat"
figure "help of 4 MiB of one-letter words" "help.dat=$h/help_words.dat"
figure "help at its cap: tags naming one clip" "help.dat=$h/help_clip_tags_cap.dat"
figure "help at its cap: tags naming missing files" "help.dat=$h/help_missing_cap.dat"
figure "help at its cap: one-letter words" "help.dat=$h/help_words_cap.dat"
for clip in intro shadow ball0; do
  figure "$clip clip: 4096 x 4096 progressive JPEG" "clp/$clip.clp=$h/progressive_4096.clp"
  figure "$clip clip: baseline JPEG at the pixel cap" "clp/$clip.clp=$h/baseline_cap.clp"
  figure "$clip clip: progressive JPEG at the scan cap" "clp/$clip.clp=$h/progressive_cap.clp"
  figure "$clip clip: four JPEGs at the pixel cap" "clp/$clip.clp=$h/four_at_cap.clp"
  figure "$clip clip: four JPEGs at the scan cap" "clp/$clip.clp=$h/four_scan_cap.clp"
  figure "$clip clip: arithmetic-coded at the scan cap" "clp/$clip.clp=$h/arithmetic_cap.clp"
  figure "$clip clip: four arithmetic-coded at the scan cap" "clp/$clip.clp=$h/four_arithmetic_cap.clp"
done
figure "ball0 clip: progressive JPEG past the scan cap" "clp/ball0.clp=$h/past_scan_cap.clp"
figure "ball0 clip: arithmetic-coded past the scan cap" "clp/ball0.clp=$h/arithmetic_past_cap.clp"
figure "ball0 clip: 365 JPEGs of 100 scans" "clp/ball0.clp=$h/small_scans.clp"
figure "ball0 clip: 365 arithmetic-coded of 100 scans" "clp/ball0.clp=$h/small_arithmetic.clp"
figure "intro clip: four frames of 400 x 400" "clp/intro.clp=$h/four_400x400.clp"
figure "game background: ordinary progressive 800 x 600" "clp/bg_c.clp=$h/progressive_800x600.clp"
# shellcheck disable=SC2046
figure "every background: 4096 x 4096 progressive" $(backgrounds "$h/progressive_4096.clp")
# shellcheck disable=SC2046
figure "every background: baseline at the pixel cap" $(backgrounds "$h/baseline_cap.clp")
# shellcheck disable=SC2046
figure "every background: progressive at the scan cap" $(backgrounds "$h/progressive_cap.clp")
# shellcheck disable=SC2046
figure "every background: four JPEGs at the pixel cap" $(backgrounds "$h/four_at_cap.clp")
# shellcheck disable=SC2046
figure "every background: arithmetic-coded at the scan cap" $(backgrounds "$h/arithmetic_cap.clp")
sounds() {  # seven times the one file
  local i
  for i in 0 1 2 3 4 5 6; do echo "wav/i$i.wav=$1"; done
}
# shellcheck disable=SC2046
figure "seven 1 MiB WAVs at 4 kHz" $(sounds "$h/long.wav")
# shellcheck disable=SC2046
figure "seven 5 s WAVs at 192 kHz" $(sounds "$h/fast.wav")
# shellcheck disable=SC2046
figure "seven WAVs at 192 kHz at the frame cap" $(sounds "$h/fast_cap.wav")
exit 0
