#!/usr/bin/env bash
# The real program loses its X display: the server is killed under the running game. It must
# save the game and end with exit code 1, not exit from inside Xlib and then spin for ever in the
# static clean-up on the dead connection.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb or xdotool is missing.
set -u
game=$1
data=$2
. "$(dirname "$0")/display.sh"
prepare_test "the loss of the display" "$data" xdotool
start_xvfb 1024x768x24 || exit 1
cp -r "$data" "$dir/data"
rm -f "$dir/data/Vortal.dat"
# Where the game stands when a wait runs out, to the line.
on_give_up() {
  [ -n "$gpid" ] && command -v gdb >/dev/null &&
    timeout 20 gdb -p $gpid -batch -ex "thread apply all bt 12" 2>/dev/null | grep '^#\|^Thread'
}
# Started from its data folder, the game saves beside its data. The save must have been read and
# the loop run before the display goes: the game screen, which Esc hands over to, shows both.
start_game "$game" "$dir/home" "$dir/out.log" "$dir/data" || exit 1
x key Escape
wait_geometry 800 600 || { echo "the game ended before its display went:"; cat "$dir/out.log"; exit 1; }
stop "$xpid"
xpid=""
wait_end "$gpid"
gpid=""
[ $code -eq 1 ] || { echo "the game ended with $code, not 1:"; cat "$dir/out.log"; exit 1; }
[ -s "$dir/data/Vortal.dat" ] || { echo "the game left no save:"; cat "$dir/out.log"; exit 1; }
grep -q "connection to the display was lost" "$dir/out.log" || { echo "no word of the lost display:"; cat "$dir/out.log"; exit 1; }
echo "the game saved and ended with 1 when its display went"
