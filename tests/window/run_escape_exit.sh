#!/usr/bin/env bash
# The real program's ordinary exit, several times over: started, Esc ends the intro, Esc on the
# game screen ends the program. Each run must end with 0, whatever the X server says about a
# window already gone as SDL tidies up (about one exit in ten met such a refusal, and Xlib then
# ended the program with 1).
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb or xdotool is missing.
set -u
game=$1
data=$2
runs=${3:-6}
. "$(dirname "$0")/display.sh"
prepare_test "the exit by Esc" "$data" xdotool
start_xvfb 1024x768x24 || exit 1
cp -r "$data" "$dir/data"
rm -f "$dir/data/Vortal.dat"
refused=0
for run in $(seq "$runs"); do
  # Started from its data folder, the game saves beside its data.
  start_game "$game" "$dir/home" "$dir/out.log" "$dir/data" || { echo "run $run: no window"; exit 1; }
  # The first Esc hands the intro over; the second one ends the game from the game screen.
  x key Escape
  wait_geometry 800 600 || { echo "run $run: no game screen:"; cat "$dir/out.log"; exit 1; }
  x key Escape
  wait_end "$gpid"
  gpid=""
  [ $code -eq 0 ] || { echo "run $run: the game ended with $code, not 0:"; cat "$dir/out.log"; exit 1; }
  [ -s "$dir/data/Vortal.dat" ] || { echo "run $run: the game left no save:"; cat "$dir/out.log"; exit 1; }
  grep -q "refused a request" "$dir/out.log" && refused=$((refused + 1))
done
echo "$runs exits by Esc ended with 0; $refused met a refused request, passed over"
