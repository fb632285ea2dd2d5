#!/usr/bin/env bash
# The real program keeps one X window through the hand-over from the intro to the game screen and
# through entering and leaving full screen, with and without a window manager: the window a
# desktop found for the intro (a task bar, a tool that follows the game) is the one that becomes
# the game screen at its place, then the full-screen window, then the game screen again, and it
# stays the game's only visible window, the one that has the keyboard.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
data=$2
. "$(dirname "$0")/display.sh"
prepare_test "the game's window id through its changes" "$data" xdotool xprop openbox
W=1024
H=768
wx=$(((W - 800) / 2))
wy=$(((H - 600) / 2))
bad=0
for wm in none openbox; do
  fail() { echo "window manager $wm: $1"; bad=1; stop_display; }
  start_xvfb "${W}x${H}x24" || exit 1
  start_wm $wm || exit 1
  start_game "$game" "$dir/home-$wm" "$dir/game.log" || exit 1
  first=$window
  # same STEP X Y: the game's only visible window is still the first one, with its top-left at X Y,
  # once the window manager has applied what the game asked.
  is_same() {
    local ids X=-1 Y=-1 focus
    ids=$(x search --onlyvisible --pid $gpid 2>/dev/null | xargs)
    [ "$ids" = "$first" ] || { why="the visible windows are ${ids:-none}, not the intro's $first"; return 1; }
    eval "$(x getwindowgeometry --shell "$first" 2>/dev/null | grep -E '^(X|Y)=')"
    [ "$X $Y" = "$1 $2" ] || { why="the window stands at $X $Y, not $1 $2"; return 1; }
    # A window manager gives the keyboard to the window it manages, so keys still reach the game.
    if [ $wm != none ]; then
      focus=$(x getwindowfocus 2>/dev/null)
      [ "$focus" = "$first" ] || { why="the keyboard goes to window ${focus:-none}, not $first"; return 1; }
    fi
  }
  same() {
    wait_for "$1 as window $first at $2 $3" is_same "$2" "$3" || { fail "$1: the game ended"; return 1; }
    echo "window manager $wm: $1: still window $first at $2 $3"
  }
  x key Escape
  wait_geometry 800 600 || { fail "no game screen"; continue; }
  same "the game screen" $wx $wy || continue
  # The full-screen tab; the 800 x 600 picture then covers the whole 4:3 screen.
  x mousemove $((wx + 758)) $((wy + 24)) click 1
  wait_geometry $W $H || { fail "no full screen"; continue; }
  same "full screen" 0 0 || continue
  x mousemove $((758 * W / 800)) $((24 * H / 600)) click 1
  wait_geometry 800 600 || { fail "full screen not left"; continue; }
  same "after full screen" $wx $wy || continue
  stop_display
done
exit $bad
