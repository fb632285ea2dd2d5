#!/usr/bin/env bash
# Runs the SDL backend under a private Xvfb display and checks a screenshot of it.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb or ImageMagick is missing.
set -u
smoke=$1
for tool in Xvfb import; do
  if ! command -v $tool >/dev/null; then
    echo "SKIPPED: $tool is not installed, so the SDL backend was not tried (scripts/setup.sh installs it)"
    exit 77
  fi
done
dir=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$dir"' EXIT
for attempt in 1 2 3; do
  disp=":$((200 + RANDOM % 600))"
  Xvfb "$disp" -screen 0 640x480x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  xpid=$!
  sleep 1
  kill -0 $xpid 2>/dev/null && break
done
# The X client libraries SDL loads and unloads keep allocations the leak checker cannot place;
# leaks in our own code are the other tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
DISPLAY=$disp SDL_AUDIODRIVER=dummy "$smoke" 6000 &
apid=$!
# On a busy machine the window may take a while to show: look several times while it is up.
shown=1
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  sleep 0.5
  DISPLAY=$disp import -window root -depth 8 "ppm:$dir/shot.ppm" 2>/dev/null || continue
  if "$smoke" --check "$dir/shot.ppm" >"$dir/check.log" 2>&1; then
    shown=0
    break
  fi
done
wait $apid
code=$?
[ $code -eq 0 ] || { echo "the SDL backend exited with $code"; exit 1; }
cat "$dir/check.log"
exit $shown
