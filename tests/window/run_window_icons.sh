#!/usr/bin/env bash
# The real program's window carries its own icon, large and small, in the _NET_WM_ICON property
# a window manager draws on its panels and switchers.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb, xdotool or xprop is missing.
set -u
game=$1
data=$2
. "$(dirname "$0")/xvfb.sh"
require_tools "a look at the window's icons" Xvfb xdotool xprop
start_game_display "$data"
DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$dir/home XDG_DATA_HOME=$dir/home/share "$game" >"$dir/out.log" 2>&1 &
gpid=$!
window=""
start=$SECONDS
while [ -z "$window" ] && [ $((SECONDS - start)) -lt 30 ]; do
  kill -0 $gpid 2>/dev/null || { echo "the game ended before its window stood:"; cat "$dir/out.log"; exit 1; }
  window=$(DISPLAY=$disp timeout 5 xdotool search --onlyvisible --pid $gpid 2>/dev/null | head -n 1)
  [ -n "$window" ] || sleep 0.1
done
[ -n "$window" ] || { echo "no visible window of the game within 30 s:"; cat "$dir/out.log"; exit 1; }
DISPLAY=$disp timeout 5 xprop -id "$window" _NET_WM_ICON >"$dir/icon.txt" 2>&1
bad=0
for size in 32 16; do
  if grep -q "Icon ($size x $size)" "$dir/icon.txt"; then
    echo "the window carries a $size x $size icon"
  else
    echo "the window carries no $size x $size icon"; bad=1
  fi
done
[ $bad -eq 0 ] || head -n 3 "$dir/icon.txt"
kill -9 $gpid
wait $gpid 2>/dev/null
gpid=""
exit $bad
