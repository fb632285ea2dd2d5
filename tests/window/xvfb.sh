# Sourced by the tests that need a private X display without a window manager.
# start_xvfb SIZE LOG: starts Xvfb with one screen of SIZE (WxHxD), logging to LOG, and waits until
# it accepts clients, at most 20 s. The server picks a free display number itself and names it
# once it listens: on a busy machine it can take seconds, and a client started sooner finds no
# display. Leaves the display in $disp and the server in $xpid; says why and returns 1 on failure.
# Without -noreset the server resets each time its last client goes and drops every connection
# still in its setup: a game started as the one before it ends, or while xdotool polls for its
# window, then cannot connect to a display that is there.
start_xvfb() {
  local start=$SECONDS
  : >"$2.display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$2.display" >"$2" 2>&1 &
  xpid=$!
  while [ ! -s "$2.display" ]; do
    if ! kill -0 $xpid 2>/dev/null; then
      echo "Xvfb ended before it took clients:"; cat "$2"; xpid=""; return 1
    fi
    if [ $((SECONDS - start)) -ge 20 ]; then
      echo "Xvfb took no clients within 20 s:"; cat "$2"; return 1
    fi
    sleep 0.05
  done
  disp=":$(head -n 1 "$2.display")"
}

# require_tools WHAT TOOL...: exits 77 (CTest's skip) naming the first missing TOOL and WHAT was
# therefore not tried.
require_tools() {
  local what=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed, so $what was not tried (scripts/setup.sh installs it)"
      exit 77
    fi
  done
}

# start_game_display DATA: for a test of the real game on a private display: refuses DATA without
# the generated data; makes $dir with a home of the test's own, removed at exit with the game
# ($gpid, set by the caller) and the server; starts the display; and keeps the sanitizer's leak
# check out of a game the test kills.
start_game_display() {
  [ -f "$1/clp/intro.clp" ] || { echo "no generated data in $1"; exit 1; }
  dir=$(mktemp -d)
  gpid=""
  xpid=""
  trap '[ -n "$gpid" ] && kill -9 $gpid 2>/dev/null; [ -n "$xpid" ] && kill $xpid 2>/dev/null; rm -rf "$dir"' EXIT
  start_xvfb 1024x768x24 "$dir/xvfb.log" || exit 1
  mkdir -p "$dir/home"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
