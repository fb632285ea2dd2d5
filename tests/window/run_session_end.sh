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
. "$(dirname "$0")/display.sh"
prepare_test "the session end" "$data" xdotool xwininfo pgrep
start_xvfb 1024x768x24 || exit 1
cp -r "$data" "$dir/data"
rm -f "$dir/data/Vortal.dat"
failed=0

# start NAME: the game from its data folder (it saves beside its data), its output in NAME.log.
start() {
  launch_game "$game" "$dir/home" "$dir/$1.log" "$dir/data"
}

# up: true once the game has read its save and shows the game screen: until then a close signal
# ends it at once with nothing to keep (a sanitized build on a busy machine takes seconds to get
# there); false, with the reason in $why, when the game ends first. Esc hands the intro over.
up() {
  wait_window || { why="the game ended before its window stood"; return 1; }
  x key Escape
  wait_geometry 800 600 >/dev/null || { why="the game ended before its game screen showed"; return 1; }
}

# in_progress: the save reads and holds a board.
in_progress() {
  bounded "$datatool" decode main "$dir/data/Vortal.dat" "$dir/save.txt" >/dev/null 2>&1 &&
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
  if ! up; then
    fail "SIG$signals: $why" "$dir/game.log"
    reap "$gpid"
    continue
  fi
  for s in $signals; do kill -$s $gpid; done
  wait_end "$gpid"
  if [ $code -ne 0 ]; then
    fail "SIG$signals: the game ended with $code, not 0" "$dir/game.log"
  elif ! in_progress; then
    fail "SIG$signals: the save does not hold the game in progress" "$dir/game.log"
  else
    echo "SIG$signals: the game saved and ended with 0"
  fi
done

# Two copies on one save folder. The first one's save is there before either starts.
start first
first=$gpid
if up; then
  # The windows standing before the second copy starts: its box is the one that comes.
  # xdotool does not find SDL's box by name or pid, so the windows are read off the root.
  viewable() {
    local id
    for id in $(DISPLAY=$disp bounded xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
      DISPLAY=$disp bounded xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id"
    done | sort
  }
  before=$(viewable)
  start second
  second=$gpid
  # Its box waits for an answer; a close signal, as a logout sends, must end it at once. The box
  # is up once a window comes, or once SDL has forked the child that shows it: in the sanitized
  # build that child can hang in the allocator's lock taken by another thread at the fork, and
  # never show the box (the copy then waits for ever, which the signal must still end).
  box_shown() {
    [ -n "$(pgrep -P "$second")" ] ||
      [ -n "$(comm -13 <(echo "$before") <(viewable))" ]
  }
  said=no
  wait_line "$dir/second.log" "already running" "word from the second copy that the game is already running" &&
    said=yes && wait_for "box of the second copy" box_shown
  saved=$(cksum <"$dir/data/Vortal.dat")
  kill -TERM $second 2>/dev/null
  wait_end "$second"
  if [ $said = no ]; then
    fail "the second copy did not say that the game is already running" "$dir/second.log"
  elif [ $code -ne 143 ]; then
    fail "the second copy ended with $code, not 143 (SIGTERM during its box)" "$dir/second.log"
  elif [ "$(cksum <"$dir/data/Vortal.dat")" != "$saved" ]; then
    fail "the second copy changed the save" "$dir/second.log"
  fi
  kill -TERM $first
  wait_end "$first"
  if [ $code -ne 0 ] || ! in_progress; then
    fail "the first copy did not save and end after the second one" "$dir/first.log"
  elif [ $failed -eq 0 ]; then
    echo "a second copy said the game is already running and ended at a TERM during its box; the first one saved"
  fi
else
  fail "the first copy: $why" "$dir/first.log"
fi
exit $failed
