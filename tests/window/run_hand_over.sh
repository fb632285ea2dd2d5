#!/usr/bin/env bash
# The real program's hand-over from the 400 x 400 intro to the 800 x 600 game screen, with and
# without a window manager, watched as closely as the screen can be grabbed: every picture the
# screen shows is the intro at its place or the game screen at its place, never the intro moved or
# in the corner of a larger window, nor a bare desktop between them.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
data=$2
watch=$3
runs=${4:-5}
. "$(dirname "$0")/display.sh"
prepare_test "the hand-over on a real X display" "$data" xdotool xprop openbox
W=1024
H=768
intro=400x400+$(((W - 400) / 2))+$(((H - 400) / 2))
placed=800x600+$(((W - 800) / 2))+$(((H - 600) / 2))
bad=0
for wm in none openbox; do
  start_xvfb "${W}x${H}x24" || exit 1
  start_wm $wm || exit 1
  # The pointer rests off both windows: a ball under it would turn for as long as it stays there.
  x mousemove 0 0
  # The game screen, for the watches to judge the pictures after the hand-over by: one start
  # handed over and left to stand still. Each start deals its own balls, a few per cent of it.
  start_game "$game" "$dir/home" "$dir/game.log" || exit 1
  x key Escape
  wait_geometry 800 600 || exit 1
  settle_screen --out "$dir/game.ppm"
  stop "$gpid"
  for run in $(seq "$runs"); do
    case="window manager $wm, hand-over $run"
    start_game "$game" "$dir/home" "$dir/game.log" || exit 1
    # The watch takes the intro once it stands drawn as the picture to come from.
    if watch_switch --to "$dir/game.ppm" "$placed" "$intro" "$placed" 800 600 key Escape; then
      echo "$case: $said"
    else
      echo "$case:"
      echo "$said"
      bad=1
    fi
    stop "$gpid"
  done
  stop_display
done
exit $bad
