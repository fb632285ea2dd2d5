#!/usr/bin/env bash
# Figures of the real program (SDL backend) on a private virtual X display, as a desktop sees it:
# start-up to a visible window, CPU of the game screen standing still, CPU of a running demo,
# peak memory. Prints them; never fails the run on a figure: when it cannot measure (no Xvfb or
# xdotool, no binary or data, no window) it says so and exits 0.
# Start-up is taken two ways. The polled figure is the shared desktop-figures tool's own: a new
# xdotool client every 5 ms until the window shows. The single-threaded X server then answers the
# program's own start-up requests late, so that figure is of a busy display. The watched figure
# is one client waiting for the window's map event, which loads the server with nothing.
# BARE_WINDOW=PROGRAM also takes both for a program that only opens a window, as a yardstick.
# Usage: desktop_figures.sh GAME_BINARY DATA_DIR [SECONDS_PER_CPU_WINDOW]
set -u
skip() { echo "desktop figures skipped: $*"; exit 0; }
[ $# -ge 2 ] || skip "usage: $0 GAME_BINARY DATA_DIR [SECONDS]"
bin=$(readlink -f "$1" 2>/dev/null) || skip "no binary $1"
data=$(readlink -f "$2" 2>/dev/null) || skip "no data $2"
secs=${3:-10}
[ -x "$bin" ] || skip "$1 is not a program"
[ -f "$data/clp/intro.clp" ] || skip "$2 holds no generated data"
for tool in Xvfb xdotool; do command -v $tool >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"; done
bare=""
[ -n "${BARE_WINDOW:-}" ] && [ -x "$BARE_WINDOW" ] && bare=$(readlink -f "$BARE_WINDOW")

work=$(mktemp -d)
xpid=""; gpid=""
# Ends a program started here; the game saves on its way out, so it may finish first.
stop() {
  if kill "$1" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null
  fi
  wait "$1" 2>/dev/null
}
cleanup() {
  [ -n "$gpid" ] && stop "$gpid"
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home"
# -noreset: a server that resets as its last client goes drops a program still connecting, as the
# start-up poller's clients come and go.
for attempt in 1 2 3; do
  disp=":$((300 + RANDOM % 500))"
  Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 50); do DISPLAY=$disp timeout 10 xdotool getmouselocation >/dev/null 2>&1 && break 2; sleep 0.1; done
  kill "$xpid" 2>/dev/null; xpid=""
done
[ -n "$xpid" ] || skip "no virtual display came up"
export DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$work/home XDG_DATA_HOME=$work/home/.local/share

# A fresh copy of the data for each run: no save of the player's is read or written, and every
# run starts from the same files.
fresh_data() { rm -rf "$work/data"; cp -r "$data" "$work/data"; }

# polled_startup PROGRAM: starts it from the data copy, leaves it running in $gpid with its
# window in $win, and sets $startup (empty when no window showed within 10 s).
polled_startup() {
  local start shown
  fresh_data
  start=$(date +%s%N)
  (cd "$work/data" && exec "$1") >"$work/game.log" 2>&1 &
  gpid=$!
  win=""
  for _ in $(seq 2000); do
    win=$(timeout 10 xdotool search --onlyvisible --pid "$gpid" 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    kill -0 "$gpid" 2>/dev/null || break
    sleep 0.005
  done
  shown=$(date +%s%N)
  startup=""
  [ -n "$win" ] && startup=$(( (shown - start) / 1000000 ))
}

# watched_startup PROGRAM: the median of three start-ups to the first map event; empty without xev.
watched_startup() {
  command -v xev >/dev/null || return 0
  local runs=() fifo="$work/events" line t0 t1 epid upid
  for _ in 1 2 3; do
    fresh_data
    rm -f "$fifo"; mkfifo "$fifo"
    stdbuf -oL xev -root -event substructure >"$fifo" 2>/dev/null &
    epid=$!
    exec 3<"$fifo"
    sleep 0.5  # the watcher's own start, and the last program's end, are over
    t0=$(date +%s%N); t1=""
    (cd "$work/data" && exec "$1") >/dev/null 2>&1 &
    upid=$!
    while read -r -t 10 -u 3 line; do
      case "$line" in MapNotify*) t1=$(date +%s%N); break;; esac
    done
    stop "$upid"
    kill "$epid" 2>/dev/null; wait "$epid" 2>/dev/null
    exec 3<&-
    [ -n "$t1" ] && runs+=($(( (t1 - t0) / 1000000 )))
  done
  [ ${#runs[@]} -gt 0 ] && printf '%s\n' "${runs[@]}" | sort -n | sed -n "$(( (${#runs[@]} + 1) / 2 ))p"
}

watched=$(watched_startup "$bin")
if [ -n "$bare" ]; then
  bareWatched=$(watched_startup "$bare")
  polled_startup "$bare"
  barePolled=$startup
  stop "$gpid"; gpid=""
  sleep 0.5
fi

polled_startup "$bin"
[ -n "$startup" ] || skip "the game showed no window within 10 s"

geometry() { timeout 10 xdotool getwindowgeometry "$win" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
# The intro (400 x 400) hands over on a click; the game screen is 800 x 600.
for _ in $(seq 100); do
  g=$(geometry)
  [ "$g" = 800x600 ] && break
  [ "$g" = 400x400 ] && timeout 10 xdotool mousemove --window "$win" 200 200 click 1 >/dev/null 2>&1
  sleep 0.2
done
[ "$(geometry)" = 800x600 ] || skip "the game screen did not appear"

ticks=$(getconf CLK_TCK)
cpu() {  # per cent of one core over $secs seconds
  local a b t0 t1
  a=$(awk '{print $14 + $15}' "/proc/$gpid/stat"); t0=$(date +%s%N)
  sleep "$secs"
  b=$(awk '{print $14 + $15}' "/proc/$gpid/stat"); t1=$(date +%s%N)
  awk -v a="$a" -v b="$b" -v t="$ticks" -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", 100 * (b - a) / t / (ns / 1e9) }'
}
# The pointer rests on the bottom edge, away from every button.
timeout 10 xdotool mousemove --window "$win" 400 590 >/dev/null 2>&1
sleep 1.5
idle=$(cpu)
timeout 10 xdotool mousemove --window "$win" 745 297 click 1 >/dev/null 2>&1   # the Demo button
sleep 1.5
demo=$(cpu)
peak=$(awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$gpid/status")
echo "desktop figures: startup_ms=$startup idle_cpu=$idle demo_cpu=$demo peak_rss_mb=$peak" \
  "(goals: start-up <= 150 ms, idle <= 2 %, demo <= 10 %, peak <= 50 MB)"
if [ -n "$watched" ]; then
  echo "desktop figures: startup_watched_ms=$watched (the same start-up seen by one client waiting for the map, no poll)"
else
  echo "desktop figures: startup_watched_ms skipped (xev, from x11-utils, is not installed)"
fi
if [ -n "$bare" ]; then
  echo "desktop figures: a bare SDL window for comparison: startup_ms=${barePolled:-none}" \
    "startup_watched_ms=${bareWatched:-none}"
fi
