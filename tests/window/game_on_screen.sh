# Sourced by the tests that watch the real game's window on a private display of a given size,
# with or without a window manager (after xvfb.sh).
# Every call to an outside tool is bounded; each function says why and returns 1 on failure.

# prepare_watch WHAT DATA: exits 77 naming a missing tool (WHAT was then not tried), refuses DATA
# without the generated data, and makes $dir, removed at exit with the game, the window manager
# and the server; keeps the sanitizer's leak check out of a game the test kills.
prepare_watch() {
  require_tools "$1" Xvfb xdotool xprop openbox
  [ -f "$2/clp/intro.clp" ] || { echo "no generated data in $2"; exit 1; }
  dir=$(mktemp -d)
  gpid=""
  wmpid=""
  xpid=""
  trap 'stop_display; rm -rf "$dir"' EXIT
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# start_wm NAME LOG: starts window manager NAME on $disp and waits, at most 10 s, until it has
# taken the screen. Leaves it in $wmpid. For "none" a client that only stays connected stands
# there: a server whose last client leaves resets, and refuses the next game meanwhile.
start_wm() {
  wmpid=""
  if [ "$1" = none ]; then
    DISPLAY=$disp xprop -root -spy >/dev/null 2>"$2" &
    wmpid=$!
    return 0
  fi
  DISPLAY=$disp "$1" >"$2" 2>&1 &
  wmpid=$!
  local start=$SECONDS
  until DISPLAY=$disp timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    kill -0 $wmpid 2>/dev/null || { echo "$1 ended at its start:"; cat "$2"; return 1; }
    [ $((SECONDS - start)) -lt 10 ] || { echo "$1 took no hold of the screen within 10 s"; return 1; }
    sleep 0.05
  done
}

# start_game GAME HOME LOG: starts the game on $disp with a home of its own and waits, at most
# 20 s, until its window stands; leaves the game in $gpid and its window in $window.
start_game() {
  mkdir -p "$2"
  (cd "$2" && DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$2 XDG_DATA_HOME=$2/share exec "$1") >"$3" 2>&1 &
  gpid=$!
  window=""
  local start=$SECONDS
  while [ -z "$window" ]; do
    kill -0 $gpid 2>/dev/null || { echo "the game ended before its window stood:"; cat "$3"; return 1; }
    [ $((SECONDS - start)) -lt 20 ] || { echo "no visible window of the game within 20 s:"; cat "$3"; return 1; }
    window=$(DISPLAY=$disp timeout 5 xdotool search --onlyvisible --pid $gpid 2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.05
  done
}

# wait_geometry WIDTH HEIGHT: waits, at most 10 s, until the game's visible window has that size.
wait_geometry() {
  local start=$SECONDS WIDTH=0 HEIGHT=0 id
  while [ $((SECONDS - start)) -lt 10 ]; do
    id=$(DISPLAY=$disp timeout 5 xdotool search --onlyvisible --pid $gpid 2>/dev/null | head -n 1)
    [ -n "$id" ] && eval "$(DISPLAY=$disp timeout 5 xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && { window=$id; return 0; }
    sleep 0.05
  done
  echo "the game's window is ${WIDTH} x ${HEIGHT}, not $1 x $2, 10 s on"
  return 1
}

# watch_while SECONDS FROM TO XDOTOOL-ARGS...: watches the screen for SECONDS (see ScreenWatch.cpp;
# $watch names the program) while xdotool does what it is told once the watch has its first
# picture. Prints the watch's last line, or all it said and returns 1 when it saw a wrong picture.
watch_while() {
  local seconds=$1 from=$2 to=$3 start=$SECONDS wpid code
  shift 3
  DISPLAY=$disp timeout $((${seconds%.*} + 10)) "$watch" watch "$seconds" "$from" "$to" --wrong "$dir/wrong" \
    >"$dir/watch.log" 2>&1 &
  wpid=$!
  until grep -q watching "$dir/watch.log"; do
    kill -0 $wpid 2>/dev/null || break
    [ $((SECONDS - start)) -lt 10 ] || break
    sleep 0.01
  done
  DISPLAY=$disp timeout 5 xdotool "$@"
  wait $wpid
  code=$?
  [ $code -eq 0 ] && { tail -n 1 "$dir/watch.log"; return 0; }
  cat "$dir/watch.log"
  return 1
}

# stop_display: ends the game at once, then the window manager and the server.
stop_display() {
  local p
  for p in $gpid $wmpid $xpid; do
    kill -9 $p 2>/dev/null
    wait $p 2>/dev/null
  done
  gpid=""
  wmpid=""
  xpid=""
}
