#!/usr/bin/env bash
# The real program's message boxes on private displays without a window manager.
#   placement GAME DATA: at 1024, 1366 and 1920 px wide, the box of a damaged save and the box of
#     a second copy, each naming a save path of over 96 characters, stand whole on the screen and
#     carry the game's name as their title.
#   display-loss GAME DATA: the display is killed while the box of a damaged save, or of a save
#     that is a link, stands unanswered. The box's child process ends without a word of its own:
#     the game says once that the display was lost, saves, and ends with 1; the box's text is on
#     stderr once, and no process is left.
# Every wait is for a state, each bounded well inside the test's timeout.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb, xdotool, xwininfo, xprop or
# pgrep is missing.
set -u
mode=$1
game=$2
data=$3
. "$(dirname "$0")/display.sh"
require_tools "the game's message boxes" Xvfb xdotool xwininfo xprop pgrep
[ -f "$data/clp/intro.clp" ] || { echo "no generated data in $data"; exit 1; }
dir=$(mktemp -d)
pids=""
xpid=""
trap 'for p in $pids; do kill -9 $p 2>/dev/null; done; [ -n "$xpid" ] && kill -9 $xpid 2>/dev/null; rm -rf "$dir"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failed=0
limit=$WAIT_LIMIT  # the one limit of every wait, from display.sh

fail() {
  echo "$1"
  [ $# -lt 2 ] || cat "$2"
  failed=1
}

# start NAME FOLDER [ENV...]: the game started in FOLDER with the data of the build and a home of
# the test's own, its pid in $started and its stderr in $dir/NAME.log.
start() {
  local name=$1 folder=$2
  shift 2
  mkdir -p "$dir/home"
  (cd "$folder" && exec env DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$dir/home VORTALINE_DATA=$data "$@" "$game") \
    >"$dir/$name.log" 2>&1 &
  started=$!
  pids="$pids $started"
}

# window_of PID: the game's visible window, or nothing.
window_of() {
  DISPLAY=$disp timeout 5 xdotool search --onlyvisible --pid $1 2>/dev/null | head -n 1
}

# wait_game_window PID LOG: waits until the game's window stands; false when the game ends first.
wait_game_window() {
  local start=$SECONDS
  until [ -n "$(window_of $1)" ]; do
    kill -0 $1 2>/dev/null || { fail "the game ended before its window stood:" "$2"; return 1; }
    [ $((SECONDS - start)) -lt $limit ] || { fail "no window of the game within $limit s:" "$2"; return 1; }
    sleep 0.05
  done
}

# wait_box PID LOG: waits until a box of the game PID stands, its window in $box. xdotool matches
# neither the pid nor the name of SDL's box: it is the viewable window on the root that carries no
# game's pid (a game's window has its pid before it is mapped).
wait_box() {
  local start=$SECONDS id owner
  box=""
  while [ -z "$box" ]; do
    kill -0 $1 2>/dev/null || { fail "the game ended before its box stood:" "$2"; return 1; }
    [ $((SECONDS - start)) -lt $limit ] || { fail "no box of the game within $limit s:" "$2"; return 1; }
    for id in $(DISPLAY=$disp timeout 5 xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
      DISPLAY=$disp timeout 5 xwininfo -id $id 2>/dev/null | grep -q "Map State: IsViewable" || continue
      owner=$(DISPLAY=$disp timeout 5 xprop -id $id _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')
      [ -n "$owner" ] && [[ " $pids " == *" $owner "* ]] && continue
      box=$id
      break
    done
    [ -n "$box" ] || sleep 0.05
  done
}

# ended PID SECONDS: waits for the process to end, its exit code in $code; false when it still runs.
# The shell's own note of a killed job is kept out of the test's words.
ended() {
  local start=$SECONDS
  while kill -0 $1 2>/dev/null; do
    [ $((SECONDS - start)) -lt $2 ] || return 1
    sleep 0.05
  done 2>/dev/null
  wait $1 2>/dev/null
  code=$?
  # Reaped: its number may soon be another process's, which the clean-up must not kill.
  pids=$(echo " $pids " | sed "s/ $1 / /")
  return 0
}

# gone PID SECONDS: true once no process has that pid (one not a child of this shell).
gone() {
  local start=$SECONDS
  while [ -e /proc/$1 ]; do
    [ $((SECONDS - start)) -lt $2 ] || return 1
    sleep 0.05
  done
}

# A save folder whose save path is longer than 96 characters, as a long home folder gives.
long_save_folder() {
  local base=$dir/home/saves-on-the-second-disk-of-a-player-with-a-long-name/and-a-folder-below-that
  mkdir -p "$base/vortaline"
  echo "$base"
}

# check_box WHAT WIDTH HEIGHT: the box stands whole on the screen and carries the game's name.
check_box() {
  local info x y w h title
  info=$(DISPLAY=$disp timeout 5 xwininfo -id "$box" 2>/dev/null)
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  title=$(DISPLAY=$disp timeout 5 xprop -id "$box" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
  echo "$1 at $2 x $3: \"$title\", ${w:-?} x ${h:-?} at ${x:-?},${y:-?}"
  [ -n "$w" ] && [ -n "$h" ] && [ -n "$x" ] && [ -n "$y" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
    [ $((x + w)) -le "$2" ] && [ $((y + h)) -le "$3" ] || fail "$1 at $2 x $3: the box does not stand whole on the screen"
  [ "$title" = Vortaline ] || fail "$1 at $2 x $3: the box's title is \"$title\", not \"Vortaline\""
}

placement() {
  local size width height xdg save first second
  for size in 1024x768 1366x768 1920x1080; do
    width=${size%x*}
    height=${size#*x}
    start_xvfb ${size}x24 "$dir/xvfb.log" || exit 1
    xdg=$(long_save_folder)
    save=$xdg/vortaline/Vortal.dat
    [ ${#save} -gt 96 ] || { echo "the save path is only ${#save} characters"; exit 1; }

    head -c 300 /dev/urandom >"$save"
    start damaged "$dir/home" XDG_DATA_HOME=$xdg
    first=$started
    wait_box $first "$dir/damaged.log" &&
      check_box "the damaged save's box" $width $height
    kill -9 $first 2>/dev/null
    ended $first $limit || fail "the game still ran $limit s after a kill"

    rm -f "$save"
    start first "$dir/home" XDG_DATA_HOME=$xdg
    first=$started
    if wait_game_window $first "$dir/first.log"; then
      start second "$dir/home" XDG_DATA_HOME=$xdg
      second=$started
      wait_box $second "$dir/second.log" && check_box "the second copy's box" $width $height
      kill -9 $second 2>/dev/null
      ended $second $limit || fail "the second copy still ran $limit s after a kill"
    fi
    kill -9 $first 2>/dev/null
    ended $first $limit || fail "the game still ran $limit s after a kill"

    kill -9 $xpid
    wait $xpid 2>/dev/null
    xpid=""
    rm -rf "$dir/home"
  done
}

# count LINE LOG: how many lines of LOG are exactly LINE.
count() {
  grep -cxF -- "$1" "$2"
}

display_loss() {
  local what link child log=$dir/game.log
  cp -r "$data" "$dir/data"
  for what in damaged link; do
    rm -f "$dir/data/Vortal.dat" "$dir/data/Vortal.dat.damaged-"*
    if [ $what = damaged ]; then
      head -c 300 /dev/urandom >"$dir/data/Vortal.dat"
      line="The game starts afresh. The file is kept:"
    else
      # A save of the game's own, kept in another folder and linked to.
      mkdir -p "$dir/kept"
      cp "$dir/saved.dat" "$dir/kept/Vortal.dat"
      ln -s "$dir/kept/Vortal.dat" "$dir/data/Vortal.dat"
      line="The game does not save through links:"
    fi
    start_xvfb 1024x768x24 "$dir/xvfb.log" || exit 1
    # Started from its data folder, the game saves beside its data.
    start game "$dir/data"
    gpid=$started
    if ! wait_box $gpid "$log"; then
      kill -9 $xpid
      xpid=""
      continue
    fi
    child=$(pgrep -P $gpid | head -n 1)
    kill -9 $xpid
    wait $xpid 2>/dev/null
    xpid=""
    if ! ended $gpid $limit; then
      fail "$what: the game still ran $limit s after its display went:" "$log"
      continue
    fi
    echo "$what: the game ended with $code; it said:"
    cat "$log"
    [ $code -eq 1 ] || fail "$what: the game ended with $code, not 1, as a lost display ends it"
    [ "$(count "$line" "$log")" -eq 1 ] || fail "$what: the box's text is not on stderr exactly once"
    [ "$(grep -c "connection to the display was lost" "$log")" -eq 1 ] ||
      fail "$what: the loss of the display is not told exactly once"
    grep -q "connection to the display was lost; the game is saved and ends" "$log" ||
      fail "$what: the game does not say that it saved"
    [ -f "$dir/data/Vortal.dat" ] && [ ! -L "$dir/data/Vortal.dat" ] || fail "$what: the game left no save of its own"
    if [ $what = damaged ]; then
      ls "$dir/data/Vortal.dat.damaged-"* >/dev/null 2>&1 || fail "$what: the damaged save was not kept"
      cp "$dir/data/Vortal.dat" "$dir/saved.dat"
    fi
    [ -z "$child" ] || gone $child $limit || fail "$what: the box's process $child was left running"
    [ -n "$child" ] || fail "$what: the box stood in no process of its own"
  done
}

case $mode in
  placement) placement ;;
  display-loss) display_loss ;;
  *) echo "no such case: $mode"; exit 2 ;;
esac
[ $failed -eq 0 ] && echo "the boxes hold"
exit $failed
