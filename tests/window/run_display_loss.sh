#!/usr/bin/env bash
# The real program loses its X display: the server is killed under the running game. It must
# save the game and end with exit code 1, not exit from inside Xlib and then spin for ever in the
# static clean-up on the dead connection.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb is missing.
set -u
game=$1
data=$2
. "$(dirname "$0")/xvfb.sh"
require_tools "the loss of the display" Xvfb
start_game_display "$data"
cp -r "$data" "$dir/data"
rm -f "$dir/data/Vortal.dat"
# Started from its data folder, the game saves beside its data.
(cd "$dir/data" && DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$dir/home XDG_DATA_HOME=$dir/home/share \
  exec "$game") >"$dir/out.log" 2>&1 &
gpid=$!
# The window must stand and the loop run before the display goes; a sanitized build on a busy
# machine can take seconds to get there. Every wait is bounded well inside the test's timeout.
if command -v xdotool >/dev/null; then
  start=$SECONDS
  until [ -n "$(DISPLAY=$disp timeout 5 xdotool search --onlyvisible --pid $gpid 2>/dev/null | head -n 1)" ]; do
    kill -0 $gpid 2>/dev/null || break
    if [ $((SECONDS - start)) -ge 30 ]; then
      echo "the game's window was not visible within 30 s of its start:"; cat "$dir/out.log"
      # Where it stands: a start that hangs, not one that is slow, shows here.
      for task in /proc/$gpid/task/*; do
        echo "thread $(basename "$task"): $(grep '^State' "$task/status" 2>/dev/null) in $(cat "$task/wchan" 2>/dev/null)"
      done
      command -v gdb >/dev/null && timeout 20 gdb -p $gpid -batch -ex "thread apply all bt 12" 2>/dev/null | grep '^#\|^Thread'
      exit 1
    fi
    sleep 0.1
  done
  sleep 1
else
  sleep 4
fi
kill -0 $gpid 2>/dev/null || { echo "the game ended before its display went:"; cat "$dir/out.log"; exit 1; }
kill -9 $xpid
xpid=""
start=$SECONDS
while kill -0 $gpid 2>/dev/null && [ $((SECONDS - start)) -lt 20 ]; do sleep 0.1; done
if kill -0 $gpid 2>/dev/null; then
  echo "the game still runs 20 s after its display went:"; cat "$dir/out.log"; exit 1
fi
wait $gpid
code=$?
gpid=""
[ $code -eq 1 ] || { echo "the game ended with $code, not 1:"; cat "$dir/out.log"; exit 1; }
[ -s "$dir/data/Vortal.dat" ] || { echo "the game left no save:"; cat "$dir/out.log"; exit 1; }
grep -q "connection to the display was lost" "$dir/out.log" || { echo "no word of the lost display:"; cat "$dir/out.log"; exit 1; }
echo "the game saved and ended with 1 when its display went"
