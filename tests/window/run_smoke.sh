#!/usr/bin/env bash
# Runs the SDL backend under a private Xvfb display (no window manager) and checks screenshots
# of it: a whole picture and a partial rectangle in the window, then the scaled full screen with
# the pointer mapped back (the pointer part only where xdotool is installed).
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb or ImageMagick is missing.
set -u
smoke=$1
. "$(dirname "$0")/display.sh"
require_tools "the SDL backend" Xvfb import
dir=$(mktemp -d)
start_xvfb 640x480x24 || exit 1
# The X client libraries SDL loads and unloads keep allocations the leak checker cannot place;
# leaks in our own code are the other tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
DISPLAY=$disp SDL_AUDIODRIVER=dummy spawn "$smoke" "$dir" >"$dir/out.log" 2>&1
gpid=$spawned_pid
game_log=$dir/out.log
wait_step() {  # a line of the program's output
  wait_line "$dir/out.log" "^$1\$" "'$1' from the SDL backend" || { echo "the SDL backend ended first:"; cat "$dir/out.log"; exit 1; }
}
# shows STEP: a screenshot of the whole display shows what step STEP presented (what it shows
# instead in $why); the presents reach the screen a little after the program says so.
shows() {
  DISPLAY=$disp bounded import -window root -depth 8 "ppm:$dir/shot$1.ppm" || return 1
  bounded "$smoke" --check "$dir/shot$1.ppm" "$1" >"$dir/check.log" 2>&1 && cat "$dir/check.log"
  local rc=$?
  why=$(cat "$dir/check.log")
  return $rc
}
wait_step "step 1"
wait_for "screenshot of step 1" shows 1 || exit 1
touch "$dir/go1"
wait_step "step 2"
pointer=""
if command -v xdotool >/dev/null; then
  # Display (320, 290) lies on picture point (100, 65) of the 200 x 100 picture scaled by 3.2.
  x mousemove 320 290
  pointer="100,65"
fi
wait_for "screenshot of step 2" shows 2 || exit 1
touch "$dir/go2"
wait_end "$gpid" "the SDL backend"
gpid=""
[ $code -eq 0 ] || { echo "the SDL backend exited with $code:"; cat "$dir/out.log"; exit 1; }
if [ -n "$pointer" ]; then
  grep -q "^pointer $pointer\$" "$dir/out.log" || { echo "full-screen pointer not mapped back:"; cat "$dir/out.log"; exit 1; }
  echo "the full-screen pointer maps back to $pointer"
else
  echo "xdotool is not installed: the full-screen pointer mapping was not tried"
fi
