#!/usr/bin/env bash
# The real program's scaled full screen on displays that are not 4:3, with and without a window
# manager: every picture the screen shows as full screen comes and goes is the window at its place
# over the desktop or the scaled picture with every pixel beside it black, as it stays after
# presents of parts of the picture and after an expose, and leaving full screen gives the window
# back whole, the X server holding nothing more for the game. The desktop has a colour of its
# own, so that a black screen around the window is told from it. Each change is watched until it
# is over, as closely as the screen can be grabbed. Every game starts from a save whose board
# holds a ball in each cell of its top row and none elsewhere: where the tab's place in the
# window falls on the scaled picture there is a ball, which a point mapped by the wrong geometry
# would light, and under the pointer resting on the tab none, whose own hover would keep the
# screen changing.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
data=$2
watch=$3
datatool=$4
. "$(dirname "$0")/display.sh"
prepare_test "the full screen on a real X display" "$data" xdotool xprop openbox xrestop
# look STEP RECT REF.ppm [REFRECT]: waits until the screen shows RECT as REF (REF's REFRECT
# scaled over RECT), black beside it; a screen that never does ends the test.
look() {
  local step=$1
  shift
  screen_watch check "$@" || give_up "$case: $step"
  echo "$case: $step shows the picture, black beside it"
}
# freed: the X server holds no pixmap for the game, its window's and its cover's backgrounds among
# them; what it holds in $why.
freed() {
  local base bytes
  base=$(printf '0x%x' $((window & ~0x1fffff)))
  bytes=$(DISPLAY=$disp bounded xrestop -b -m 1 | tr -d '~' | awk -v want="$base" '
    /^[0-9]+ - / {mine = 0} /res_base/ {mine = ($NF == want)} mine && /pixmap bytes/ {print $NF}')
  why="${bytes:-no figure for the game of} pixmap bytes"
  [ "$bytes" = 0 ]
}
# The screen pixel that shows client pixel $1 along an axis where the picture stands at $2, $3
# pixels long, for a client $4 pixels long.
at() { echo $(($2 + $1 * $3 / $4)); }
desk=2E6A8C
# save HOME: the save described above, in HOME's data folder.
save() {
  local i j field=""
  for ((i = 0; i < 12; i++)); do
    for ((j = 0; j < 12; j++)); do
      # Three colours in turn: no line of one colour stands in the row.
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
bad=0
for screen in 1920x1080 1280x1024 1680x1050; do
  W=${screen%x*}
  H=${screen#*x}
  # The 800 x 600 picture as large as it fits, centred, its length rounded.
  if [ $((W * 600)) -le $((H * 800)) ]; then
    sw=$W
    sh=$(((600 * W * 2 + 800) / 1600))
  else
    sw=$(((800 * H * 2 + 600) / 1200))
    sh=$H
  fi
  sx=$(((W - sw) / 2))
  sy=$(((H - sh) / 2))
  scaled=${sw}x${sh}+$sx+$sy
  wx=$(((W - 800) / 2))
  wy=$(((H - 600) / 2))
  placed=800x600+$wx+$wy/$desk
  for wm in none openbox; do
    case="$screen, window manager $wm"
    fail() { echo "$case: $1"; bad=1; stop_display; }
    start_xvfb "${screen}x24" || exit 1
    start_wm $wm || exit 1
    screen_watch desk $desk || exit 1
    x mousemove 0 0
    save "$dir/home-$screen-$wm"
    start_game "$game" "$dir/home-$screen-$wm" "$dir/game.log" || exit 1
    x key Escape
    wait_geometry 800 600 || { fail "no game screen"; continue; }
    # The window at its place standing still is the picture every later one is judged by.
    settle_screen --out "$dir/window.ppm"
    # Every picture from the click on: the window at its place or the scaled picture.
    x mousemove $((wx + 758)) $((wy + 24))
    watch_switch --to "$dir/window.ppm" "$placed" "$placed" "$scaled" "$W" "$H" click 1 ||
      { fail "entering full screen: $said"; continue; }
    echo "$case: entering full screen: $said"
    x mousemove 0 0
    look "full screen" "$scaled" "$dir/window.ppm" "$placed"
    # A lit button and a kind box under the pointer: presents of parts of the picture, each
    # waited for until it shows and the screen stands still.
    settle_screen --out "$dir/before.ppm"
    x mousemove "$(at 735 $sx $sw 800)" "$(at 233 $sy $sh 600)"
    settle_screen --from "$dir/before.ppm" --out "$dir/lit.ppm"
    x mousemove "$(at 60 $sx $sw 800)" "$(at 60 $sy $sh 600)"
    settle_screen --from "$dir/lit.ppm"
    look "after presents of its parts" "$scaled" "$dir/window.ppm" "$placed"
    x mousemove 0 0
    screen_watch expose
    look "after an expose" "$scaled" "$dir/window.ppm" "$placed"
    x mousemove "$(at 758 $sx $sw 800)" "$(at 24 $sy $sh 600)"
    watch_switch --to "$dir/window.ppm" "$placed" "$scaled" "$placed" 800 600 click 1 ||
      { fail "leaving full screen: $said"; continue; }
    echo "$case: leaving full screen: $said"
    x mousemove 0 0
    look "the window after full screen" "$placed" "$dir/window.ppm"
    # What the switches gave the X server (the pictures of the cover and of the window's
    # background) is the server's no more once the window stands at its place.
    wait_for "freeing of the game's pixmaps" freed
    echo "$case: the X server holds no pixmap of the game's"
    stop_display
  done
done
exit $bad
