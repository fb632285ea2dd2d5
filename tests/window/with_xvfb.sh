#!/usr/bin/env bash
# Runs a command against a private Xvfb display, within the one limit of display.sh, and passes
# its exit code on.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb is missing.
set -u
. "$(dirname "$0")/display.sh"
require_tools "$(basename "$1")" Xvfb
dir=$(mktemp -d)
start_xvfb 800x600x24 || exit 1
# The X client libraries SDL loads and unloads keep allocations the leak checker cannot place.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Bounded inside CTest's own limit, so that a program that hangs says so; it goes with the test.
DISPLAY=$disp SDL_AUDIODRIVER=dummy spawn "$@"
wait_end "$spawned_pid" "$(basename "$1")"
exit $code
