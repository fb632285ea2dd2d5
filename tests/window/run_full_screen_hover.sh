#!/usr/bin/env bash
# The real program's hover looks across a full-screen switch: with a ball in every cell of the
# board's top row, the pointer rests where the full-screen tab is while a click switches, into full
# screen and back out, with and without a window manager. Afterwards only what lies under the
# pointer may light: the screen stands still, and with the pointer taken off the window the
# picture is the one the window showed before, no ball in its hover look. The tab's place in the
# window, scaled as the full-screen picture is, falls on a ball of that row.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
data=$2
datatool=$3
watch=$4
. "$(dirname "$0")/display.sh"
prepare_test "the hover looks across a full-screen switch" "$data" xdotool xprop openbox
# look STEP RECT REF.ppm [REFRECT]: waits until the screen shows RECT as REF (REF's REFRECT
# scaled over RECT), black beside it; a screen that never does ends the test.
look() {
  local step=$1
  shift
  screen_watch check "$@" || give_up "$case: $step"
  echo "$case: $step shows the picture before the switch"
}
# save HOME: a save there holding a game whose top row is full of balls, of three colours in
# turn, so no line of one colour stands in it.
save() {
  local i j field=""
  for ((i = 0; i < 12; i++)); do
    for ((j = 0; j < 12; j++)); do
      if [ $j = 0 ]; then field+="$((1 + i % 3))\\t"; else field+="0\\t"; fi
    done
  done
  mkdir -p "$1/share/vortaline"
  printf '%s\n' 'Game = {' '	Chains = {' '		Size=0' '	}' "	Field=\"$field\"" '	Options = {' \
    '		Autosave=1' '		FullScreen=0' '		GameKind=2' '		GameSpeed=2' '		Level=0' '		Paused=0' \
    '		PlayerName=""' '		Preview0=1' '		Preview1=2' '		Preview2=3' '		Preview3=0' '		Preview4=0' \
    '		Preview5=0' '		Preview6=0' '		Preview7=0' '		Preview8=0' '		Preview9=0' '		Score=0' '		Sound=0' \
    '		add_number=3' '		board_size=12' '		cur_tries=1' '	}' '	Scores = {' '		Table=""' '	}' '}' \
    >"$dir/save.txt"
  bounded "$datatool" encode main "$dir/save.txt" "$1/share/vortaline/Vortal.dat" >/dev/null ||
    give_up "the save could not be encoded"
}
W=1920 H=1080
# The 800 x 600 picture as large as it fits, centred: 1440 x 1080 from x 240.
sw=1440 sh=1080 sx=240 sy=0
scaled=${sw}x${sh}+$sx+$sy
wx=$(((W - 800) / 2))
wy=$(((H - 600) / 2))
placed=800x600+$wx+$wy
for wm in none openbox; do
  case="window manager $wm"
  start_xvfb "${W}x${H}x24" || exit 1
  start_wm $wm || exit 1
  save "$dir/home-$wm"
  x mousemove 0 0
  start_game "$game" "$dir/home-$wm" "$dir/game.log" || exit 1
  x key Escape
  wait_geometry 800 600 || give_up "$case: no game screen"
  settle_screen --out "$dir/window.ppm"
  # Into full screen with a click on the tab, the pointer then resting where the tab was.
  x mousemove $((wx + 758)) $((wy + 24)) click 1
  wait_geometry "$W" "$H" || give_up "$case: no full screen"
  settle_screen
  echo "$case: the screen stood still after entering full screen"
  x mousemove 0 0
  look "full screen with the pointer off the picture" "$scaled" "$dir/window.ppm" "$placed"
  # And out again with a click on the tab as full screen shows it.
  x mousemove $((sx + 758 * sw / 800)) $((sy + 24 * sh / 600)) click 1
  wait_geometry 800 600 || give_up "$case: no window after full screen"
  settle_screen
  echo "$case: the screen stood still after leaving full screen"
  x mousemove 0 0
  look "the window with the pointer off it" "$placed" "$dir/window.ppm"
  stop_display
done
