# Sourced by the tests of real programs on a private X display (Xvfb), with or without a window
# manager, and with the screen watch (ScreenWatch.cpp) where a test looks at the screen itself.
#
# Every wait here is for a state (the server taking clients, the window manager holding the
# screen, a window standing at a size, a line said, a process ended, the screen showing a
# picture), never for a time. Every wait, and every call to an outside tool, is bounded by one
# limit, WAIT_LIMIT: generous, since a sanitized build on a machine with every core busy takes
# seconds where an idle one takes milliseconds, and short enough that a test whose state never
# comes ends with its reason well inside CTest's TIMEOUT. A wait that runs out of the limit ends
# the test at once (give_up): the states after it would not come either.
#
# Every program started here (spawn) runs in a process group of its own that the kernel kills
# when the test's shell dies, even killed by CTest at its TIMEOUT, when no trap runs; at every
# other exit the EXIT trap kills each group. Nothing a test started outlives it.
#
# Functions say why they fail on stdout and return 1; the variables they leave are named at each.

[ -n "${display_sh_sourced:-}" ] && return 0
display_sh_sourced=1

# Seconds any one wait may take.
WAIT_LIMIT=60

# The private display has no session bus. Without an address, libdbus (through SDL's start) forks
# a child to launch one; in the sanitized build such a child hangs now and then in the allocator's
# lock, which another thread held at the fork, and the game then waits on it for ever. An address
# that leads nowhere makes it give up at once, as it does where there is no bus at all.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/session-bus

dir=""      # the test's own folder, removed at exit
disp=""     # the private display, ":N"
xpid=""     # its server
wmpid=""    # the window manager (or the client that stands in for none)
gpid=""     # the game last started
game_log="" # its output
window=""   # its visible window
spawned=""  # every process group started and not yet reaped

# spawn [-C FOLDER] COMMAND...: starts COMMAND in the background (in FOLDER), in a process group of
# its own that dies with this shell; its pid in $spawned_pid. Redirections given to spawn apply.
spawn() {
  local folder=.
  [ "$1" = -C ] && { folder=$2; shift 2; }
  # A background process of a shell without job control is no group leader, so setsid makes the
  # new group in place and the pid stays the program's.
  (cd "$folder" && exec setsid setpriv --pdeathsig KILL -- "$@") &
  spawned_pid=$!
  spawned="$spawned $spawned_pid"
}

# reap PID: kills what is left of PID's group, collects its end (its exit code in $code) and
# forgets it, so that a number the system gives out again is never killed.
reap() {
  kill -KILL -- "-$1" 2>/dev/null
  wait "$1" 2>/dev/null
  code=$?
  spawned=$(echo " $spawned " | sed "s/ $1 / /g")
}

# stop PID...: ends each program at once, with all it started.
stop() {
  local p
  for p in "$@"; do
    [ -n "$p" ] || continue
    kill -KILL "$p" 2>/dev/null
    reap "$p"
  done
}

stop_everything() {
  # shellcheck disable=SC2086
  stop $spawned
  gpid=""
  wmpid=""
  xpid=""
}
trap 'stop_everything; [ -n "$dir" ] && rm -rf "$dir"' EXIT
trap 'exit 1' TERM INT HUP

# give_up REASON: ends the test at once, saying REASON and what the game said; from a subshell too.
give_up() {
  echo "$1"
  # Where the game stands: a start that hangs, not one that is slow, shows here. A test may say
  # more (on_give_up, when it defines one).
  if [ -n "$gpid" ] && [ -d "/proc/$gpid" ]; then
    local task
    for task in /proc/$gpid/task/*; do
      echo "the game's thread $(basename "$task"): $(grep '^State' "$task/status" 2>/dev/null) in" \
        "$(cat "$task/wchan" 2>/dev/null)"
    done
  fi
  [ "$(type -t on_give_up)" = function ] && on_give_up
  if [ -n "$game_log" ] && [ -s "$game_log" ]; then
    echo "the game said:"
    cat "$game_log"
  fi
  [ "$BASHPID" = "$$" ] || kill -TERM $$
  exit 1
}

# What is left of the wait under way in $left (the whole limit outside one), at least 1 s.
deadline=""
time_left() {
  left=$WAIT_LIMIT
  if [ -n "$deadline" ]; then
    left=$((deadline - SECONDS))
    [ "$left" -ge 1 ] || left=1
  fi
}

# bounded COMMAND...: runs an outside tool within what is left of the limit; gives up when it
# does not answer in that time.
bounded() {
  local rc
  time_left
  timeout "$left" "$@"
  rc=$?
  [ $rc -ne 124 ] || give_up "$(basename "$1") did not answer within $left s: $*"
  return $rc
}

# x XDOTOOL-ARGS...: xdotool on the private display, bounded.
x() { DISPLAY=$disp bounded xdotool "$@"; }

# wait_for [-p PID] WHAT COMMAND...: runs COMMAND until it succeeds, within WAIT_LIMIT. Returns 1
# as soon as PID (the game unless told; -p "" for none) has ended, saying so; gives up when the
# limit passes. WHAT names the state ("window of the game at 800 x 600"); COMMAND may leave what
# it saw instead in $why.
wait_for() {
  local pid=$gpid what outer=$deadline
  [ "$1" = -p ] && { pid=$2; shift 2; }
  what=$1
  shift
  [ -n "$deadline" ] || deadline=$((SECONDS + WAIT_LIMIT))
  why=""
  until "$@"; do
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      deadline=$outer
      echo "it ended before $what"
      return 1
    fi
    [ "$SECONDS" -lt "$deadline" ] || give_up "no $what within $WAIT_LIMIT s${why:+; last seen: $why}"
    sleep 0.05
  done
  deadline=$outer
}

# require_tools WHAT TOOL...: exits 77 (CTest's skip) naming the first missing TOOL and WHAT was
# therefore not tried.
require_tools() {
  local what=$1 tool
  shift
  for tool in "$@" setsid setpriv timeout; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed, so $what was not tried (scripts/setup.sh installs it)"
      exit 77
    fi
  done
}

# prepare_test WHAT DATA TOOL...: for a test of the real game: exits 77 naming a missing TOOL
# (WHAT was then not tried), refuses DATA without the generated data, makes $dir with a home
# ($dir/home), and keeps the sanitizer's leak check out of a game the test kills.
prepare_test() {
  local what=$1 data=$2
  shift 2
  require_tools "$what" Xvfb "$@"
  [ -f "$data/clp/intro.clp" ] || { echo "no generated data in $data"; exit 1; }
  dir=$(mktemp -d)
  mkdir -p "$dir/home"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# start_xvfb SIZE [LOG]: starts Xvfb with one screen of SIZE (WxHxD) and waits until it takes
# clients; leaves the display in $disp and the server in $xpid. The server picks a free display
# number itself and names it once it listens: on a busy machine that takes seconds, and a client
# started sooner finds no display. Without -noreset the server resets each time its last client
# goes and drops every connection still in its setup: a game started as the one before it ends,
# or while xdotool polls for its window, then cannot connect to a display that is there.
start_xvfb() {
  local log=${2:-$dir/xvfb.log}
  : >"$log.display"
  spawn Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$log.display" >"$log" 2>&1
  xpid=$spawned_pid
  wait_for -p "$xpid" "display number from Xvfb" test -s "$log.display" ||
    { cat "$log"; stop "$xpid"; xpid=""; return 1; }
  disp=":$(head -n 1 "$log.display")"
}

# start_wm NAME [LOG]: starts window manager NAME on $disp and waits until it holds the screen;
# leaves it in $wmpid. For "none" a client that only stays connected stands there: a server whose
# last client leaves resets, and refuses the next game meanwhile.
start_wm() {
  local log=${2:-$dir/wm.log}
  if [ "$1" = none ]; then
    DISPLAY=$disp spawn xprop -root -spy >/dev/null 2>"$log"
    wmpid=$spawned_pid
    return 0
  fi
  DISPLAY=$disp spawn "$1" >"$log" 2>&1
  wmpid=$spawned_pid
  wm_holds() { DISPLAY=$disp bounded xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
  wait_for -p "$wmpid" "hold of the screen by $1" wm_holds || { cat "$log"; return 1; }
}

# launch_game GAME HOME LOG [FOLDER]: starts the game on $disp with HOME of its own, in FOLDER
# (HOME unless told; a folder holding the data makes the game save beside it), its output in LOG;
# leaves it in $gpid. Waits for nothing.
launch_game() {
  mkdir -p "$2"
  spawn -C "${4:-$2}" env DISPLAY="$disp" SDL_AUDIODRIVER=dummy HOME="$2" XDG_DATA_HOME="$2/share" "$1" >"$3" 2>&1
  gpid=$spawned_pid
  game_log=$3
  window=""
}

# wait_window [PID]: waits until a window of PID (the game unless told) stands visible; leaves
# it in $window. xdotool's --sync does the waiting; the game's end stops it at once.
wait_window() {
  local pid=${1:-$gpid} finder
  window=""
  time_left
  DISPLAY=$disp timeout "$left" xdotool search --sync --onlyvisible --pid "$pid" >"$dir/window.id" 2>/dev/null &
  finder=$!
  while kill -0 "$finder" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null; then
      kill "$finder" 2>/dev/null
      wait "$finder" 2>/dev/null
      echo "the game ended before its window stood"
      return 1
    fi
    sleep 0.05
  done
  wait "$finder"
  [ $? -ne 124 ] || give_up "no visible window of the game within $left s"
  window=$(head -n 1 "$dir/window.id")
  [ -n "$window" ] || { echo "xdotool found no window of the game"; return 1; }
}

# start_game GAME HOME LOG [FOLDER]: launch_game, then wait_window.
start_game() {
  launch_game "$@"
  wait_window || { cat "$3"; return 1; }
}

# wait_geometry WIDTH HEIGHT: waits until the game's visible window has that size; leaves it in
# $window.
wait_geometry() {
  local WIDTH=0 HEIGHT=0
  has_geometry() {
    local id
    id=$(x search --onlyvisible --pid "$gpid" 2>/dev/null | head -n 1)
    [ -n "$id" ] || return 1
    eval "$(x getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    why="it is $WIDTH x $HEIGHT"
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && window=$id
  }
  wait_for "window of the game at $1 x $2" has_geometry "$1" "$2"
}

# wait_line FILE PATTERN WHAT: waits until FILE holds a line matching the extended PATTERN.
wait_line() {
  wait_for "$3" grep -Eq "$2" "$1"
}

# wait_end PID [WHAT]: waits until PID (WHAT, the game unless told) ends; leaves its exit code in
# $code.
wait_end() {
  ended() { ! kill -0 "$1" 2>/dev/null; }
  wait_for -p "" "end of ${2:-the game}" ended "$1"
  reap "$1"
}

# screen_watch COMMAND...: the screen watch ($watch) on the private display, bounded. Its own
# waits have the same limit; the bound above it leaves it time to say what it saw.
screen_watch() {
  DISPLAY=$disp bounded "$watch" "$@" --limit "$WAIT_LIMIT"
}

# settle_screen [--from F.ppm] [--out O.ppm]: waits until the screen (once it differs from F)
# stands still, and keeps it in O.
settle_screen() {
  local deadline=$((SECONDS + WAIT_LIMIT + 10))
  screen_watch settle "$@" || give_up "the screen did not settle"
}

# start_watch LOG WATCH-ARGS...: starts the screen watch ($watch) on the private display within
# the one limit, its words in LOG, and waits until it says "watching"; leaves it in $wpid. When it
# ends first, leaves all it said in $said and returns 1.
start_watch() {
  local log=$1
  shift
  DISPLAY=$disp spawn "$watch" "$@" --limit "$WAIT_LIMIT" >"$log" 2>&1
  wpid=$spawned_pid
  watching() { grep -q '^watching$' "$log"; }
  wait_for -p "$wpid" "first picture of the watch" watching && return 0
  reap "$wpid"
  said=$(cat "$log")
  return 1
}

# end_watch LOG: waits until the watch ($wpid) ends, and returns its verdict: its last line in
# $said when it passed, all it said when it did not.
end_watch() {
  # Past the watch's own limit, so that a change that is never over is told by the watch itself.
  local deadline=$((SECONDS + WAIT_LIMIT + 10))
  wait_end "$wpid" "the watch"
  if [ "$code" -eq 0 ]; then
    said=$(tail -n 1 "$1")
    return 0
  fi
  said=$(cat "$1")
  return 1
}

# watch_switch [--to REF.ppm REFRECT] FROM TO WIDTH HEIGHT XDOTOOL-ARGS...: watches the screen
# while xdotool does what it is told, from the moment the screen shows FROM, until the change is
# over: the game's window is WIDTH x HEIGHT and the screen has then stood still. TO's reference
# is REF's REFRECT area (--to), or else the last picture. Leaves the watch's verdict in $said; on
# a wrong picture (or one it could not watch closely enough) all it said, and returns 1.
watch_switch() {
  local to=()
  [ "$1" = --to ] && { to=(--to "$2" "$3"); shift 3; }
  local from=$1 target=$2 width=$3 height=$4
  shift 4
  rm -f "$dir/switched" "$dir"/wrong*.ppm
  start_watch "$dir/watch.log" watch "$from" "$target" "${to[@]}" --until "$dir/switched" --wrong "$dir/wrong" ||
    return 1
  x "$@"
  if ! wait_geometry "$width" "$height"; then
    stop "$wpid"
    said="the game ended during the change"
    return 1
  fi
  touch "$dir/switched"
  end_watch "$dir/watch.log"
}

# stop_display: ends the game at once, then the window manager and the server.
stop_display() {
  stop "$gpid" "$wmpid" "$xpid"
  gpid=""
  wmpid=""
  xpid=""
}
