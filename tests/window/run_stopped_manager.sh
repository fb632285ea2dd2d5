#!/usr/bin/env bash
# The real program under a window manager that hangs (openbox stopped) before its window maps:
# the intro never shows, and a close signal is still answered at once, the game saving and ending
# with 0, its save holding the game in progress; once the manager goes on, the window shows and
# the game plays as ever.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
datatool=$2
data=$3
. "$(dirname "$0")/display.sh"
prepare_test "the game under a stopped window manager" "$data" xdotool xprop openbox
start_xvfb 1024x768x24 || exit 1
start_wm openbox || exit 1
cp -r "$data" "$dir/data"
rm -f "$dir/data/Vortal.dat"
# in_progress: the save reads and holds a board.
in_progress() {
  bounded "$datatool" decode main "$dir/data/Vortal.dat" "$dir/save.txt" >/dev/null 2>&1 &&
    grep -Eq '^[[:space:]]*Field *= *"[^"]*[1-6]' "$dir/save.txt"
}
# A save with a game in progress, made as a player makes one.
start_game "$game" "$dir/home" "$dir/game.log" "$dir/data" || exit 1
x key Escape
wait_geometry 800 600 || exit 1
kill -TERM "$gpid"
wait_end "$gpid"
[ $code -eq 0 ] && in_progress || give_up "the first start left no save with a game in progress (it ended $code)"
# asked_for_intro: the game's window, mapped or not, has been given the intro's size, which the
# game asks for right before its map, with the save read.
asked_for_intro() {
  local id
  id=$(x search --pid "$gpid" 2>/dev/null | head -n 1)
  [ -n "$id" ] || return 1
  DISPLAY=$disp bounded xprop -id "$id" WM_NORMAL_HINTS 2>/dev/null | grep -q "minimum size: 400 by 400"
}
bad=0
for case in "closed while stopped" "resumed"; do
  kill -STOP "$wmpid"
  launch_game "$game" "$dir/home" "$dir/game.log" "$dir/data"
  wait_for "map of the intro asked" asked_for_intro || { bad=1; continue; }
  if [ "$case" = resumed ]; then
    kill -CONT "$wmpid"
    wait_window || { echo "$case: the window never showed"; bad=1; continue; }
    x key Escape
    wait_geometry 800 600 || { echo "$case: no game screen"; bad=1; continue; }
  fi
  started=$SECONDS
  kill -TERM "$gpid"
  wait_end "$gpid"
  kill -CONT "$wmpid"
  if [ $code -ne 0 ]; then
    echo "$case: the game ended with $code, not 0:"
    cat "$dir/game.log"
    bad=1
  elif ! in_progress; then
    echo "$case: the save does not hold the game in progress"
    bad=1
  else
    echo "$case: TERM answered in $((SECONDS - started)) s, the game saved and ended with 0"
  fi
done
exit $bad
