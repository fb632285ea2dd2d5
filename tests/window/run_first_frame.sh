#!/usr/bin/env bash
# The real program's first frames on a desktop that is not black, with and without a window
# manager, watched from before its window maps: every picture the screen shows is the bare
# desktop or the intro whole at its place, never a black, background-coloured or partial square
# before the intro's picture.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
data=$2
watch=$3
runs=${4:-5}
. "$(dirname "$0")/display.sh"
prepare_test "the first frame on a real X display" "$data" xdotool xprop openbox
W=1024
H=768
intro=400x400+$(((W - 400) / 2))+$(((H - 400) / 2))
# A desktop colour that is none of the game's own.
desk=3a6ea5
bad=0
for wm in none openbox; do
  start_xvfb "${W}x${H}x24" || exit 1
  start_wm $wm || exit 1
  for run in $(seq "$runs"); do
    case="window manager $wm, start $run"
    # The watch gives the desktop its colour and says "watching" once the screen shows it bare.
    # The first start keeps the intro's picture, as it stands until the hand-over to the game;
    # the later ones end as it shows. A log of its own for each start, so no "watching" of the
    # start before is read.
    # A start the watch could not follow closely enough (a watch stalled behind a busy machine)
    # proves nothing either way: it is started again, a few times at most.
    for try in 1 2 3 4; do
      log=$dir/watch-$wm-$run-$try.log
      if ! start_watch "$log" first $desk "$intro" "$dir/intro-$wm.ppm" --wrong "$dir/wrong-$wm-$run-"; then
        echo "$case: the watch ended with $code before it watched:"
        echo "$said"
        exit 1
      fi
      start_game "$game" "$dir/home" "$dir/game.log" || exit 1
      if end_watch "$log"; then
        echo "$case: $(tail -n 2 "$log" | head -n 1)"
        verdict=passed
      else
        verdict=failed
        grep -q '^watched too coarsely' "$log" && grep -q '^0 wrong pictures' "$log" && verdict=coarse
      fi
      stop "$gpid"
      gpid=""
      [ $verdict = coarse ] && [ $try -lt 4 ] || break
      echo "$case: $(grep '^watched too coarsely' "$log"); started again"
    done
    if [ $verdict != passed ]; then
      echo "$case:"
      echo "$said"
      bad=1
    fi
  done
  stop_display
done
exit $bad
