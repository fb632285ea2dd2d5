#!/usr/bin/env bash
# What the X server holds for the real program after one full-screen round trip, at each screen
# size given (default 1920x1080 and 3840x2160), on a private virtual display without a window
# manager: the server's resident memory at the game screen before the trip and after it, and the
# pixmaps the server counts for the game (with xrestop, from x11 X-Resource, where installed).
# The server runs with a fixed mmap threshold, so what it frees goes back to the system and its
# resident memory shows what it holds, not what its allocator keeps for later. Prints figures;
# never fails the run on one: when it cannot measure, it says so and exits 0.
# Usage: x_server_figures.sh GAME_BINARY [WxH...]
set -u
skip() { echo "X server figures skipped: $*"; exit 0; }
[ $# -ge 1 ] || skip "usage: $0 GAME_BINARY [WxH...]"
bin=$(readlink -f "$1" 2>/dev/null) || skip "no binary $1"
[ -x "$bin" ] || skip "$1 is not a program"
shift
for tool in Xvfb xdotool; do command -v $tool >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"; done
work=$(mktemp -d)
xpid=""; gpid=""
trap '[ -n "$gpid" ] && kill -9 $gpid 2>/dev/null; [ -n "$xpid" ] && kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
x() { DISPLAY=$disp timeout 5 xdotool "$@"; }
# until_true SECONDS COMMAND...: runs COMMAND until it succeeds, at most SECONDS.
until_true() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.05; done
}
sized() {
  local WIDTH=0 HEIGHT=0
  eval "$(x getwindowgeometry --shell "$window" 2>/dev/null)"
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}
# figure: the server's resident memory in MB and the pixmaps it counts for the game in MB.
figure() {
  local base pixmaps="-"
  base=$(printf '0x%x' $((window & ~0x1fffff)))
  command -v xrestop >/dev/null &&
    pixmaps=$(DISPLAY=$disp timeout 10 xrestop -b -m 1 | tr -d '~' | awk -v want="$base" '
      /^[0-9]+ - / {mine = 0} /res_base/ {mine = ($NF == want)} mine && /pixmap bytes/ {printf "%.1f", $NF / 1048576}')
  echo "$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' /proc/$xpid/status) ${pixmaps:--}"
}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160)
# on_game: the pointer stands on the game's window itself, so the switch's cover has gone.
on_game() { [ "$(x getmouselocation --shell 2>/dev/null | grep '^WINDOW=')" = "WINDOW=$window" ]; }
for screen in "${sizes[@]}"; do
  W=${screen%x*}
  H=${screen#*x}
  : >"$work/display"
  MALLOC_MMAP_THRESHOLD_=131072 Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/display" \
    >/dev/null 2>&1 &
  xpid=$!
  until_true 20 test -s "$work/display" || skip "Xvfb took no clients at $screen"
  disp=":$(head -n 1 "$work/display")"
  mkdir -p "$work/home"
  (cd "$work/home" && DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME=$work/home XDG_DATA_HOME=$work/home exec "$bin") \
    >"$work/game.log" 2>&1 &
  gpid=$!
  window=$(DISPLAY=$disp timeout 30 xdotool search --sync --onlyvisible --pid $gpid 2>/dev/null | head -n 1)
  [ -n "$window" ] || skip "no window of the game at $screen"
  wx=$(((W - 800) / 2))
  wy=$(((H - 600) / 2))
  # The full-screen tab's place on the scaled picture, as large as it fits and centred.
  if [ $((W * 600)) -le $((H * 800)) ]; then sw=$W; sh=$(((600 * W * 2 + 800) / 1600)); else sw=$(((800 * H * 2 + 600) / 1200)); sh=$H; fi
  fx=$(((W - sw) / 2 + 758 * sw / 800))
  fy=$(((H - sh) / 2 + 24 * sh / 600))
  x key Escape
  until_true 20 sized 800 600 || skip "no game screen at $screen"
  before=$(figure)
  x mousemove $((wx + 758)) $((wy + 24)) click 1
  until_true 20 sized "$W" "$H" || skip "no full screen at $screen"
  # A switch ends with its cover gone; a click before then would come to the cover.
  until_true 20 on_game || skip "the cover stayed at $screen"
  x mousemove "$fx" "$fy" click 1
  until_true 20 sized 800 600 || skip "full screen not left at $screen"
  x mousemove $((wx + 10)) $((wy + 10))
  until_true 20 on_game || skip "the cover stayed at $screen"
  after=$(figure)
  read -r rb pb <<<"$before"
  read -r ra pa <<<"$after"
  echo "X server at $screen, one full-screen round trip: resident $rb MB before, $ra MB after ($(awk "BEGIN {printf \"%+.1f\", $ra - $rb}") MB); the game's pixmaps $pb MB before, $pa MB after"
  kill -9 $gpid 2>/dev/null; wait $gpid 2>/dev/null; gpid=""
  kill $xpid 2>/dev/null; wait $xpid 2>/dev/null; xpid=""
done
