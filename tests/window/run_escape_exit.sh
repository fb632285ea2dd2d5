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
. "$(dirname "$0")/xvfb.sh"
require_tools "the exit by Esc" Xvfb xdotool
start_game_display "$data"
cp -r "$data" "$dir/data"
rm -f "$dir/data/Vortal.dat"
refused=0
for run in $(seq "$runs"); do
  (cd "$dir/data" && DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$dir/home XDG_DATA_HOME=$dir/home/share \
    exec "$game") >"$dir/out.log" 2>&1 &
  gpid=$!
  start=$SECONDS
  until [ -n "$(DISPLAY=$disp timeout 5 xdotool search --onlyvisible --pid $gpid 2>/dev/null | head -n 1)" ]; do
    kill -0 $gpid 2>/dev/null || { echo "run $run: the game ended before its window stood:"; cat "$dir/out.log"; exit 1; }
    [ $((SECONDS - start)) -lt 20 ] || { echo "run $run: no visible window within 20 s:"; cat "$dir/out.log"; exit 1; }
    sleep 0.1
  done
  sleep 0.3
  DISPLAY=$disp timeout 5 xdotool key Escape
  sleep 0.5
  DISPLAY=$disp timeout 5 xdotool key Escape
  start=$SECONDS
  while kill -0 $gpid 2>/dev/null && [ $((SECONDS - start)) -lt 10 ]; do sleep 0.05; done
  if kill -0 $gpid 2>/dev/null; then
    echo "run $run: the game still runs 10 s after the second Esc:"; cat "$dir/out.log"; exit 1
  fi
  wait $gpid
  code=$?
  gpid=""
  [ $code -eq 0 ] || { echo "run $run: the game ended with $code, not 0:"; cat "$dir/out.log"; exit 1; }
  [ -s "$dir/data/Vortal.dat" ] || { echo "run $run: the game left no save:"; cat "$dir/out.log"; exit 1; }
  grep -q "refused a request" "$dir/out.log" && refused=$((refused + 1))
done
echo "$runs exits by Esc ended with 0; $refused met a refused request, passed over"
