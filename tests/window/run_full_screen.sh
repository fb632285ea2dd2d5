#!/usr/bin/env bash
# The real program's scaled full screen on displays that are not 4:3, with and without a window
# manager: every picture the screen shows as full screen comes and goes is the window at its place
# or the scaled picture with every pixel beside it black, as it stays after presents of parts of
# the picture and after an expose, and leaving full screen gives the window back whole.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
data=$2
watch=$3
here=$(dirname "$0")
. "$here/xvfb.sh"
. "$here/game_on_screen.sh"
prepare_watch "the full screen on a real X display" "$data"
x() { DISPLAY=$disp timeout 5 xdotool "$@"; }
w() { DISPLAY=$disp timeout 10 "$watch" "$@"; }
# The screen pixel that shows client pixel $1 along an axis where the picture stands at $2, $3
# pixels long, for a client $4 pixels long.
at() { echo $(($2 + $1 * $3 / $4)); }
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
  placed=800x600+$wx+$wy
  for wm in none openbox; do
    case="$screen, window manager $wm"
    fail() { echo "$case: $1"; bad=1; stop_display; }
    start_xvfb "${screen}x24" "$dir/xvfb.log" || exit 1
    start_wm $wm "$dir/wm.log" || exit 1
    start_game "$game" "$dir/home-$screen-$wm" "$dir/game.log" || exit 1
    sleep 0.5
    x key Escape
    wait_geometry 800 600 || { fail "no game screen"; continue; }
    x mousemove 0 0
    sleep 0.5
    w grab "$dir/window.ppm" || { fail "no picture of the window"; continue; }
    # Every picture from the click on: the window at its place or the scaled picture.
    x mousemove $((wx + 758)) $((wy + 24))
    result=$(watch_while 1.2 "$placed" "$scaled" click 1) || { fail "entering full screen: $result"; continue; }
    echo "$case: entering full screen: $result"
    x mousemove 0 0
    wait_geometry "$W" "$H" || { fail "no full screen"; continue; }
    sleep 0.5
    look() {
      w check "$@" && echo "$case: $step shows the picture, black beside it" || bad=1
    }
    step="full screen"
    look "$scaled" "$dir/window.ppm" "$placed"
    # A lit button and a kind box under the pointer: presents of parts of the picture.
    x mousemove "$(at 735 $sx $sw 800)" "$(at 233 $sy $sh 600)"
    sleep 0.4
    x mousemove "$(at 60 $sx $sw 800)" "$(at 60 $sy $sh 600)"
    sleep 0.4
    step="after presents of its parts"
    look "$scaled" "$dir/window.ppm" "$placed"
    x mousemove 0 0
    w expose
    sleep 0.5
    step="after an expose"
    look "$scaled" "$dir/window.ppm" "$placed"
    x mousemove "$(at 758 $sx $sw 800)" "$(at 24 $sy $sh 600)"
    result=$(watch_while 1.2 "$scaled" "$placed" click 1) || { fail "leaving full screen: $result"; continue; }
    echo "$case: leaving full screen: $result"
    x mousemove 0 0
    wait_geometry 800 600 || { fail "full screen not left"; continue; }
    sleep 0.5
    step="the window after full screen"
    look "$placed" "$dir/window.ppm"
    stop_display
  done
done
exit $bad
