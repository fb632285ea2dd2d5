#!/usr/bin/env bash
# The real program's message boxes on private displays without a window manager.
#   placement GAME DATA: at 1024, 1366 and 1920 px wide, the box of a damaged save and the box of
#     a second copy, each naming a save path of over 96 characters, stand whole on the screen and
#     carry the game's name as their title.
#   display-loss GAME DATA: the display is killed while the box of a damaged save, or of a save
#     that is a link, stands unanswered. The box's child process ends without a word of its own:
#     the game says once that the display was lost, saves, and ends with 1; the box's text is on
#     stderr once, and no process is left.
# Every start and wait is the library's (display.sh): each wait for a state, within its one limit.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb, xdotool, xwininfo, xprop or
# pgrep is missing.
set -u
mode=$1
game=$2
data=$3
. "$(dirname "$0")/display.sh"
prepare_test "the game's message boxes" "$data" xdotool xwininfo xprop pgrep
failed=0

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
  spawn -C "$folder" env DISPLAY="$disp" SDL_AUDIODRIVER=dummy HOME="$dir/home" VORTALINE_DATA="$data" "$@" "$game" \
    >"$dir/$name.log" 2>&1
  started=$spawned_pid
}

# wait_box PID LOG: waits until a box of the game PID stands, its window in $box. xdotool matches
# neither the pid nor the name of SDL's box: it is the viewable window on the root that carries no
# game's pid (a game's window has its pid before it is mapped).
wait_box() {
  box=""
  box_up() {
    local id owner
    for id in $(DISPLAY=$disp bounded xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
      DISPLAY=$disp bounded xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" || continue
      owner=$(DISPLAY=$disp bounded xprop -id "$id" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')
      [ -n "$owner" ] && [[ " $spawned " == *" $owner "* ]] && continue
      box=$id
      return 0
    done
    return 1
  }
  wait_for -p "$1" "box of the game" box_up || { fail "the game ended before its box stood:" "$2"; return 1; }
}

# gone PID: waits until no process has that pid (one not a child of this shell).
gone() {
  no_process() { [ ! -e "/proc/$1" ]; }
  wait_for -p "" "end of the box's process $1" no_process "$1"
}

# A save folder whose save path is longer than 96 characters, as a long home folder gives.
long_save_folder() {
  local base=$dir/home/saves-on-the-second-disk-of-a-player-with-a-long-name/and-a-folder-below-that
  mkdir -p "$base/vortaline"
  echo "$base"
}

# check_box WHAT WIDTH HEIGHT: the box stands whole on the screen, in its middle, and carries the
# game's name. Without a window manager a box stands where SDL puts it: one without a parent
# centred across the screen and a third of the way down, one given the game's window as its
# parent off to the right and below.
check_box() {
  local info x y w h title
  info=$(DISPLAY=$disp bounded xwininfo -id "$box" 2>/dev/null)
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  title=$(DISPLAY=$disp bounded xprop -id "$box" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
  echo "$1 at $2 x $3: \"$title\", ${w:-?} x ${h:-?} at ${x:-?},${y:-?}"
  [ -n "$w" ] && [ -n "$h" ] && [ -n "$x" ] && [ -n "$y" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
    [ $((x + w)) -le "$2" ] && [ $((y + h)) -le "$3" ] || fail "$1 at $2 x $3: the box does not stand whole on the screen"
  if [ -n "$w" ] && [ -n "$h" ] && [ -n "$x" ] && [ -n "$y" ]; then
    local across=$((2 * x + w - $2)) free=$(($3 - h))
    [ "${across#-}" -le 1 ] && [ $((4 * y)) -ge "$free" ] && [ $((2 * y)) -le "$free" ] ||
      fail "$1 at $2 x $3: the box is not in the screen's middle"
  fi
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
    start damaged "$dir/home" XDG_DATA_HOME="$xdg"
    first=$started
    wait_box "$first" "$dir/damaged.log" && check_box "the damaged save's box" "$width" "$height"
    stop "$first"

    rm -f "$save"
    start first "$dir/home" XDG_DATA_HOME="$xdg"
    first=$started
    if wait_window "$first"; then
      start second "$dir/home" XDG_DATA_HOME="$xdg"
      second=$started
      wait_box "$second" "$dir/second.log" && check_box "the second copy's box" "$width" "$height"
      stop "$second"
    else
      fail "the first copy's window never stood:" "$dir/first.log"
    fi
    stop "$first"

    stop "$xpid"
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
    game_log=$log
    if ! wait_box "$gpid" "$log"; then
      stop_display
      continue
    fi
    child=$(pgrep -P "$gpid" | head -n 1)
    stop "$xpid"
    xpid=""
    # The game's group is left as it is until the box's process is seen gone by itself.
    game_ended() { ! kill -0 "$gpid" 2>/dev/null; }
    wait_for -p "" "end of the game after its display went" game_ended
    [ -z "$child" ] || gone "$child"
    reap "$gpid"
    gpid=""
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
