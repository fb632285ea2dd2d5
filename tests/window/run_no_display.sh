#!/usr/bin/env bash
# The real program started without a display it can reach: DISPLAY naming a server that is not
# there, then neither DISPLAY nor WAYLAND_DISPLAY set. Each time it must say so in one line
# ("no display: ..."), end with a non-zero code instead of running on unseen,
# and leave the save lying beside its data as it was.
set -u
game=$1
data=$2
. "$(dirname "$0")/display.sh"
[ -f "$data/clp/intro.clp" ] || { echo "no generated data in $data"; exit 1; }
dir=$(mktemp -d)
cp -r "$data" "$dir/data"
echo "a save the game must leave alone" >"$dir/data/Vortal.dat"
cp "$dir/data/Vortal.dat" "$dir/save.before"
mkdir -p "$dir/home"
# A display number with no server: neither its socket nor its lock file exists.
dead=""
for _ in $(seq 50); do
  n=$((200 + RANDOM % 600))
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then dead=":$n"; break; fi
done
[ -n "$dead" ] || { echo "found no free display number to stand for a dead server"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
bad=0
try() {  # what, then the environment changes for env(1)
  local what=$1
  shift
  spawn -C "$dir/data" env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$@" SDL_AUDIODRIVER=dummy \
    HOME="$dir/home" XDG_DATA_HOME="$dir/home/share" "$game" >"$dir/out.log" 2>&1
  gpid=$spawned_pid
  game_log=$dir/out.log
  local start=$SECONDS
  # One that runs on unseen is still running at the limit, and the test ends there saying so.
  wait_end "$gpid"
  gpid=""
  local lines
  lines=$(wc -l <"$dir/out.log")
  if [ "$code" -eq 0 ]; then
    echo "$what: the game ended with 0"; bad=1
  elif [ "$lines" -ne 1 ] || ! grep -q "^no display: ." "$dir/out.log"; then
    echo "$what: not one 'no display: ...' line but:"; cat "$dir/out.log"; bad=1
  elif ! cmp -s "$dir/data/Vortal.dat" "$dir/save.before"; then
    echo "$what: the save beside the data was written over"; bad=1
  else
    echo "$what: ended with $code within $((SECONDS - start)) s, saying: $(cat "$dir/out.log")"
  fi
}
try "DISPLAY=$dead with no server" DISPLAY="$dead"
try "DISPLAY and WAYLAND_DISPLAY unset" -u DISPLAY
exit $bad
