#!/usr/bin/env bash
# The real program's session end under a private X display: each signal that asks it to end
# (and SIGTERM with SIGHUP at once, as a logout sends them) saves the game in progress and ends
# with 0; a second copy on the same save folder says the game is already running, ends at once at
# a SIGTERM while its box waits for an answer, and leaves the first one's save as it was.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb or xdotool is missing.
set -u
game=$1
datatool=$2
data=$3
. "$(dirname "$0")/xvfb.sh"
require_tools "the session end" Xvfb xdotool
[ -f "$data/clp/intro.clp" ] || { echo "no generated data in $data"; exit 1; }
dir=$(mktemp -d)
pids=""
xpid=""
trap 'for p in $pids; do kill -9 $p 2>/dev/null; done; [ -n "$xpid" ] && kill $xpid 2>/dev/null; rm -rf "$dir"' EXIT
start_xvfb 1024x768x24 "$dir/xvfb.log" || exit 1
cp -r "$data" "$dir/data"
rm -f "$dir/data/Vortal.dat"
mkdir -p "$dir/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failed=0

# start NAME: the game from its data folder (it saves beside its data), its pid in $started.
start() {
  (cd "$dir/data" && DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$dir/home XDG_DATA_HOME=$dir/home/share \
    exec "$game") >"$dir/$1.log" 2>&1 &
  started=$!
  pids="$pids $started"
}

# up PID: true once the game's window stands (a sanitized build on a busy machine takes seconds);
# false when the game ends first or 60 s go by, with which in $why.
up() {
  local start=$SECONDS
  until [ -n "$(DISPLAY=$disp timeout 5 xdotool search --onlyvisible --pid $1 2>/dev/null | head -n 1)" ]; do
    kill -0 $1 2>/dev/null || { why="the game ended before its window stood"; return 1; }
    [ $((SECONDS - start)) -lt 60 ] || { why="no visible window of the game within 60 s"; return 1; }
    sleep 0.1
  done
  sleep 1
}

# ended PID SECONDS: waits for the game to end; its exit code in $code, or false when it still runs.
ended() {
  for _ in $(seq $(($2 * 10))); do
    kill -0 $1 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $1 2>/dev/null && return 1
  wait $1
  code=$?
  # Reaped: its number may soon be another process's, which the clean-up must not kill.
  pids=$(echo " $pids " | sed "s/ $1 / /")
  return 0
}

# in_progress: the save reads and holds a board.
in_progress() {
  timeout 10 "$datatool" decode main "$dir/data/Vortal.dat" "$dir/save.txt" >/dev/null 2>&1 &&
    grep -Eq '^[[:space:]]*Field *= *"[^"]*[1-6]' "$dir/save.txt"
}

fail() {
  echo "$1:"
  cat "$2"
  failed=1
}

for signals in TERM INT HUP QUIT "TERM HUP"; do
  rm -f "$dir/data/Vortal.dat"
  start game
  gpid=$started
  if ! up $gpid; then
    fail "SIG$signals: $why" "$dir/game.log"
    # One still running would meet every later copy as a second one: nothing more can be told.
    kill -0 $gpid 2>/dev/null && exit 1
    continue
  fi
  for s in $signals; do kill -$s $gpid; done
  if ! ended $gpid 20; then
    fail "SIG$signals: the game still runs 20 s after it" "$dir/game.log"
  elif [ $code -ne 0 ]; then
    fail "SIG$signals: the game ended with $code, not 0" "$dir/game.log"
  elif ! in_progress; then
    fail "SIG$signals: the save does not hold the game in progress" "$dir/game.log"
  else
    echo "SIG$signals: the game saved and ended with 0"
  fi
done

# Two copies on one save folder. The first one's save is there before either starts.
start first
first=$started
if up $first; then
  start second
  second=$started
  for _ in $(seq 200); do
    grep -q "already running" "$dir/second.log" && break
    kill -0 $second 2>/dev/null || break
    sleep 0.1
  done
  # Its box waits for an answer; a close signal, as a logout sends, must end it at once.
  grep -q "already running" "$dir/second.log" && { sleep 1; kill -TERM $second 2>/dev/null; }
  saved=$(cksum <"$dir/data/Vortal.dat")
  if ! ended $second 20; then
    fail "the second copy still runs" "$dir/second.log"
  elif [ $code -ne 143 ]; then
    fail "the second copy ended with $code, not 143 (SIGTERM during its box)" "$dir/second.log"
  elif ! grep -q "already running" "$dir/second.log"; then
    fail "the second copy did not say that the game is already running" "$dir/second.log"
  elif [ "$(cksum <"$dir/data/Vortal.dat")" != "$saved" ]; then
    fail "the second copy changed the save" "$dir/second.log"
  fi
  kill -TERM $first
  if ! ended $first 20 || [ $code -ne 0 ] || ! in_progress; then
    fail "the first copy did not save and end after the second one" "$dir/first.log"
  elif [ $failed -eq 0 ]; then
    echo "a second copy said the game is already running and ended at a TERM during its box; the first one saved"
  fi
else
  fail "the first copy: $why" "$dir/first.log"
fi
exit $failed
