#!/usr/bin/env bash
# Prints what a start through scripts/play.sh spends before the game runs when the packages are
# there and nothing is to be built, beside what the same start cost with a package query each,
# a CMake configure and a Make build (measured on build/test, a Make build of the same tree).
# The game is started without a display, so it ends at once; its own start-up is among the
# desktop figures. Printed only: no figure fails the run. Usage: play_figures.sh [RUNS]
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
TIMEFORMAT=%R
# Once, so the figures below find nothing to build.
env -u DISPLAY -u WAYLAND_DISPLAY "$top/scripts/play.sh" >/dev/null 2>&1
old_start() {
  local p
  for p in $(sed -n '/^packages=(/,/^)/p' "$top/scripts/setup.sh" | sed '1d;$d'); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"
  done
  cmake -S "$top" -B "$top/build/test" >/dev/null && cmake --build "$top/build/test" -j"$(nproc)" --target vortaline >/dev/null
}
now=() before=()
for _ in $(seq "$runs"); do
  now+=("$( { time env -u DISPLAY -u WAYLAND_DISPLAY "$top/scripts/play.sh" >/dev/null 2>&1; } 2>&1)")
  before+=("$( { time old_start; } 2>&1)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf 'A start through scripts/play.sh with nothing to build: %.2f s to the game (a package query each, a configure and Make: %.2f s); median of %d\n' \
  "$(median "${now[@]}")" "$(median "${before[@]}")" "$runs"
