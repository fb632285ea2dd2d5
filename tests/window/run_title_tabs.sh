#!/usr/bin/env bash
# The real program's title tabs under X: a first click on the help tab's upper rows (which stand
# over the drag strip), made where the pointer already rests when the game screen comes, opens the
# help; a press on the strip beside the tabs drags the window; a press on a tab followed by a move
# drags nothing.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb, xdotool or ImageMagick is
# missing.
set -u
game=$1
data=$2
. "$(dirname "$0")/xvfb.sh"
require_tools "the title tabs' clicks" Xvfb xdotool import compare
start_game_display "$data"
x() { DISPLAY=$disp timeout 5 xdotool "$@"; }
fail() { echo "$1"; cat "$dir/out.log"; exit 1; }
# The game screen stands centred on the 1024 x 768 screen, and the help tab's centre is at x 701
# of the window (the tabs are 36 pixels wide, the close tab's right edge 6 pixels past the window's).
gameX=112 gameY=84 helpX=701
where() { x getwindowgeometry --shell "$window" | grep -E '^(X|Y)=' | tr '\n' ' '; }
# The middle of the board, which the help box covers.
shot() { DISPLAY=$disp timeout 10 import -window root -crop 400x300+$((gameX + 200))+$((gameY + 150)) "$1"; }
changed() { timeout 10 compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$dir/home XDG_DATA_HOME=$dir/home/share "$game" >"$dir/out.log" 2>&1 &
gpid=$!
window=""
start=$SECONDS
while [ -z "$window" ] && [ $((SECONDS - start)) -lt 30 ]; do
  kill -0 $gpid 2>/dev/null || fail "the game ended before its window stood:"
  window=$(x search --onlyvisible --pid $gpid 2>/dev/null | head -n 1)
  [ -n "$window" ] || sleep 0.1
done
[ -n "$window" ] || fail "no visible window of the game within 30 s:"
# The pointer rests where the tab will stand, off the intro's smaller window.
x mousemove $((gameX + helpX)) $((gameY + 8))
# The intro hands over on its own after 6 s; its window then has the game's size.
gameWindow() {
  local w
  for w in $(x search --onlyvisible --pid $gpid 2>/dev/null); do
    x getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: 800x600" && { echo "$w"; return; }
  done
}
start=$SECONDS
window=""
until [ -n "$window" ]; do
  [ $((SECONDS - start)) -lt 20 ] || fail "the game screen did not come within 20 s:"
  window=$(gameWindow)
  [ -n "$window" ] || sleep 0.1
done
sleep 1
[ "$(where)" = "X=$gameX Y=$gameY " ] || fail "the game screen stands at $(where), not at $gameX,$gameY:"
shot "$dir/before.png"
x click 1
sleep 1
shot "$dir/help.png"
differ=$(changed "$dir/before.png" "$dir/help.png")
[ "${differ:-0}" -gt 60000 ] 2>/dev/null ||
  fail "a first click on the help tab's row 8 did not open the help ($differ of 120000 pixels changed):"
[ "$(where)" = "X=$gameX Y=$gameY " ] || fail "the click on the help tab moved the window to $(where):"
echo "a first click on the help tab's row 8 opened the help"
x key Escape
sleep 1

# The strip beside the tabs drags the window.
x mousemove $((gameX + 400)) $((gameY + 10)) mousedown 1
sleep 0.3
x mousemove $((gameX + 440)) $((gameY + 40))
sleep 0.5
x mouseup 1
sleep 0.3
gameX=$((gameX + 40)) gameY=$((gameY + 30))
[ "$(where)" = "X=$gameX Y=$gameY " ] || fail "a drag of the strip by 40,30 left the window at $(where):"
echo "the strip beside the tabs dragged the window"

# A press on the tab's row 14, then a move off it: no drag, and no help.
shot "$dir/before.png"
x mousemove $((gameX + helpX)) $((gameY + 14)) mousedown 1
sleep 0.3
x mousemove $((gameX + helpX + 40)) $((gameY + 14 + 30))
sleep 0.5
x mouseup 1
sleep 0.5
[ "$(where)" = "X=$gameX Y=$gameY " ] || fail "a press on the help tab dragged the window to $(where):"
shot "$dir/after.png"
differ=$(changed "$dir/before.png" "$dir/after.png")
[ "${differ:-0}" -lt 60000 ] 2>/dev/null || fail "a press on the help tab released off it opened the help:"
echo "a press on the help tab followed by a move dragged nothing"
kill -9 $gpid
wait $gpid 2>/dev/null
gpid=""
