#!/usr/bin/env bash
# The real program's hand-over from the 400 x 400 intro to the 800 x 600 game screen, with and
# without a window manager, watched about a thousand times a second: every picture the screen
# shows is the intro at its place or the game screen at its place, never the intro moved or in
# the corner of a larger window, nor a bare desktop between them.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
data=$2
watch=$3
runs=${4:-5}
here=$(dirname "$0")
. "$here/xvfb.sh"
. "$here/game_on_screen.sh"
prepare_watch "the hand-over on a real X display" "$data"
W=1024
H=768
intro=400x400+$(((W - 400) / 2))+$(((H - 400) / 2))
placed=800x600+$(((W - 800) / 2))+$(((H - 600) / 2))
bad=0
for wm in none openbox; do
  start_xvfb "${W}x${H}x24" "$dir/xvfb.log" || exit 1
  start_wm $wm "$dir/wm.log" || exit 1
  for run in $(seq "$runs"); do
    case="window manager $wm, hand-over $run"
    start_game "$game" "$dir/home" "$dir/game.log" || exit 1
    # The intro stands drawn before the watch takes it as the picture to come from.
    sleep 0.5
    if result=$(watch_while 1 "$intro" "$placed" key Escape); then
      echo "$case: $result"
    else
      echo "$case:"
      echo "$result"
      bad=1
    fi
    kill -9 $gpid 2>/dev/null
    wait $gpid 2>/dev/null
    gpid=""
  done
  stop_display
done
exit $bad
