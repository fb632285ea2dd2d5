#!/usr/bin/env bash
# Runs a command against a private Xvfb display, at most 40 s, and passes its exit code on.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb is missing.
set -u
if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed, so $(basename "$1") was not run (scripts/setup.sh installs it)"
  exit 77
fi
dir=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$dir"' EXIT
. "$(dirname "$0")/xvfb.sh"
start_xvfb 800x600x24 "$dir/xvfb.log" || exit 1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Bounded inside CTest's own limit, so that a program that hangs says so.
DISPLAY=$disp SDL_AUDIODRIVER=dummy timeout 40 "$@"
code=$?
[ $code -ne 124 ] || echo "$(basename "$1") did not end within 40 s"
exit $code
