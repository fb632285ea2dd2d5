#!/usr/bin/env bash
# Runs the SDL backend under a private Xvfb display (no window manager) and checks screenshots
# of it: a whole picture and a partial rectangle in the window, then the scaled full screen with
# the pointer mapped back (the pointer part only where xdotool is installed).
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb or ImageMagick is missing.
set -u
smoke=$1
. "$(dirname "$0")/xvfb.sh"
require_tools "the SDL backend" Xvfb import
dir=$(mktemp -d)
apid=""
trap '[ -n "$apid" ] && kill $apid 2>/dev/null; kill $xpid 2>/dev/null; rm -rf "$dir"' EXIT
start_xvfb 640x480x24 "$dir/xvfb.log" || exit 1
# The X client libraries SDL loads and unloads keep allocations the leak checker cannot place;
# leaks in our own code are the other tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
DISPLAY=$disp SDL_AUDIODRIVER=dummy "$smoke" "$dir" >"$dir/out.log" 2>&1 &
apid=$!
wait_for() {  # a line of the program's output, within 20 s
  for _ in $(seq 200); do
    grep -q "^$1\$" "$dir/out.log" && return 0
    kill -0 $apid 2>/dev/null || break
    sleep 0.1
  done
  echo "the SDL backend never reached '$1':"; cat "$dir/out.log"; exit 1
}
shoot() {  # a screenshot of the whole display into a PPM file, within 10 s
  DISPLAY=$disp timeout 10 import -window root -depth 8 "ppm:$1" ||
    { echo "no screenshot of $disp within 10 s"; exit 1; }
}
wait_for "step 1"
sleep 0.3
shoot "$dir/shot1.ppm"
touch "$dir/go1"
wait_for "step 2"
pointer=""
if command -v xdotool >/dev/null; then
  # Display (320, 290) lies on picture point (100, 65) of the 200 x 100 picture scaled by 3.2.
  DISPLAY=$disp timeout 5 xdotool mousemove 320 290 || { echo "xdotool moved no pointer on $disp within 5 s"; exit 1; }
  pointer="100,65"
fi
sleep 0.5
shoot "$dir/shot2.ppm"
touch "$dir/go2"
for _ in $(seq 100); do kill -0 $apid 2>/dev/null || break; sleep 0.1; done
kill -0 $apid 2>/dev/null && { echo "the SDL backend still runs 10 s after its last step:"; cat "$dir/out.log"; exit 1; }
wait $apid
code=$?
apid=""
[ $code -eq 0 ] || { echo "the SDL backend exited with $code:"; cat "$dir/out.log"; exit 1; }
timeout 10 "$smoke" --check "$dir/shot1.ppm" 1 || exit 1
timeout 10 "$smoke" --check "$dir/shot2.ppm" 2 || exit 1
if [ -n "$pointer" ]; then
  grep -q "^pointer $pointer\$" "$dir/out.log" || { echo "full-screen pointer not mapped back:"; cat "$dir/out.log"; exit 1; }
  echo "the full-screen pointer maps back to $pointer"
else
  echo "xdotool is not installed: the full-screen pointer mapping was not tried"
fi
