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
. "$(dirname "$0")/display.sh"
prepare_test "the title tabs' clicks" "$data" xdotool import compare openbox xprop
start_xvfb 1024x768x24 || exit 1
fail() { echo "$1"; cat "$dir/out.log"; exit 1; }
# The game screen stands centred on the 1024 x 768 screen, and the help tab's centre is at x 701
# of the window (the tabs are 36 pixels wide, the close tab's right edge 6 pixels past the window's).
gameX=112 gameY=84 helpX=701
where() { x getwindowgeometry --shell "$window" | grep -E '^(X|Y)=' | tr '\n' ' '; }
# at X Y: the window stands with its top-left at X Y (where it stands in $why).
at() { why=$(where); [ "$why" = "X=$1 Y=$2 " ]; }
# The middle of the board, which the help box covers; and the help tab's face.
shot() { DISPLAY=$disp bounded import -window root -crop 400x300+$((gameX + 200))+$((gameY + 150)) "$1"; }
tab() { face "$1" "$helpX"; }
# face OUT X: the window's title strip around its x X (within the window), into OUT.
face() { DISPLAY=$disp bounded import -window root -crop 24x28+$((gameX + $2 - 12))+$((gameY + 2)) "$1"; }
changed() { bounded compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# help_open: over half the board's middle differs from before.png (how much in $why).
help_open() {
  shot "$dir/now.png"
  why="$(changed "$dir/before.png" "$dir/now.png") of 120000 pixels changed"
  [ "${why%% *}" -gt 60000 ] 2>/dev/null
}
help_closed() { ! help_open; }
# tab_is LOOK: the help tab's face is the one in LOOK.png, or (! tab_is) it is not.
tab_is() { tab "$dir/tab.png"; why="$(changed "$dir/$1.png" "$dir/tab.png") pixels unlike $1"; [ "${why%% *}" = 0 ]; }
tab_is_not() { ! tab_is "$1"; }
# face_is OUT X LOOK: the strip around x X shows what LOOK.png holds.
face_is() { face "$dir/face.png" "$1"; why="$(changed "$dir/$2.png" "$dir/face.png") pixels unlike $2"; [ "${why%% *}" = 0 ]; }
face_is_not() { ! face_is "$@"; }
# leave_checks: the pointer leaves the window from the help tab across the top edge, and from the
# close tab across the right edge, twice each: to a point clear of everything, and to a point
# still inside the tab's box, whose last pixels stand past the window's edge. Each tab lights
# first, and must go dark once the pointer has left.
closeX=788
leave_checks() {
  local tabX edge out
  for out in far near; do
    for edge in top right; do
      if [ $edge = top ]; then
        tabX=$helpX
        [ $out = far ] && to="$((gameX + helpX)) $((gameY - 20))" || to="$((gameX + helpX)) $((gameY - 1))"
      else
        tabX=$closeX
        [ $out = far ] && to="$((gameX + 830)) $((gameY + 14))" || to="$((gameX + 803)) $((gameY + 14))"
      fi
      x mousemove $((gameX + 400)) $((gameY + 300))
      wait_for "tab at $tabX dark with the pointer on the board" face_is "$tabX" dark$tabX || fail "the game ended:"
      x mousemove $((gameX + tabX)) $((gameY + 14))
      wait_for "tab at $tabX lit under the pointer" face_is_not "$tabX" dark$tabX || fail "the game ended:"
      # shellcheck disable=SC2086
      x mousemove $to
      wait_for "tab at $tabX dark once the pointer left the window across the $edge edge ($out)" \
        face_is "$tabX" dark$tabX || fail "$wm: the game ended:"
      echo "$wm: the tab at $tabX went dark as the pointer left across the $edge edge ($out)"
    done
  done
}

wm=none
start_game "$game" "$dir/home" "$dir/out.log" || exit 1
# The pointer rests where the tab will stand, off the intro's smaller window.
x mousemove $((gameX + helpX)) $((gameY + 8))
# The intro hands over on its own after 6 s; its window then has the game's size.
wait_geometry 800 600 || fail "the game ended before its game screen came:"
wait_for "game screen at $gameX,$gameY" at $gameX $gameY || fail "the game ended:"
shot "$dir/before.png"
x click 1
wait_for "help after a first click on the help tab's row 8" help_open || fail "the game ended:"
at $gameX $gameY || fail "the click on the help tab moved the window to $(where):"
echo "a first click on the help tab's row 8 opened the help"
x key Escape
wait_for "help closed by Esc" help_closed || fail "the game ended:"

# The strip beside the tabs drags the window: it follows the pointer while the button is down.
x mousemove $((gameX + 400)) $((gameY + 10)) mousedown 1
x mousemove $((gameX + 440)) $((gameY + 40))
gameX=$((gameX + 40)) gameY=$((gameY + 30))
wait_for "window dragged by 40,30 with the strip" at $gameX $gameY || fail "the game ended:"
x mouseup 1
echo "the strip beside the tabs dragged the window"

# A press on the tab's row 14, then a move off it: no drag, and no help. Each step is waited for
# on the tab's face: it lights under the pointer, and goes dark once the game has taken the move
# off it (and drawn that frame, in which a drag would have moved the window); lit again, the game
# has taken the release before it.
# The pointer has been off the tabs since the drag began on the strip.
tab "$dir/dark.png"
shot "$dir/before.png"
x mousemove $((gameX + helpX)) $((gameY + 14))
wait_for "help tab lit under the pointer" tab_is_not dark || fail "the game ended:"
tab "$dir/lit.png"
x mousedown 1
x mousemove $((gameX + helpX + 40)) $((gameY + 14 + 30))
wait_for "help tab dark once the pointer left it, pressed" tab_is dark || fail "the game ended:"
x mouseup 1
x mousemove $((gameX + helpX)) $((gameY + 14))
wait_for "help tab lit again under the pointer" tab_is lit || fail "the game ended:"
at $gameX $gameY || fail "a press on the help tab dragged the window to $(where):"
help_closed || fail "a press on the help tab released off it opened the help ($why):"
echo "a press on the help tab followed by a move dragged nothing"

# Dark faces of the two tabs, taken with the pointer on the board.
x mousemove $((gameX + 400)) $((gameY + 300))
wait_for "help tab dark with the pointer on the board" tab_is dark || fail "the game ended:"
face "$dir/dark$helpX.png" "$helpX"
face "$dir/dark$closeX.png" "$closeX"
leave_checks
stop_display

# The same under a window manager, which puts the window in a frame of its own.
wm=openbox
start_xvfb 1024x768x24 || exit 1
start_wm openbox || exit 1
start_game "$game" "$dir/home-openbox" "$dir/out.log" || exit 1
wait_geometry 800 600 || fail "the game ended before its game screen came under openbox:"
eval "$(x getwindowgeometry --shell "$window" | grep -E '^(X|Y)=')"
gameX=$X gameY=$Y
leave_checks
stop_display
