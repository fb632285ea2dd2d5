#!/usr/bin/env bash
# The real program started without a display it can reach: DISPLAY naming a server that is not
# there, then neither DISPLAY nor WAYLAND_DISPLAY set. Each time it must say so in one line
# ("no display: ..."), end with a non-zero code within a few seconds instead of running on unseen,
# and leave the save lying beside its data as it was.
set -u
game=$1
data=$2
[ -f "$data/clp/intro.clp" ] || { echo "no generated data in $data"; exit 1; }
dir=$(mktemp -d)
gpid=""
trap '[ -n "$gpid" ] && kill -9 $gpid 2>/dev/null; rm -rf "$dir"' EXIT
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
  (cd "$dir/data" && exec env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$@" SDL_AUDIODRIVER=dummy \
    HOME="$dir/home" XDG_DATA_HOME="$dir/home/share" "$game") >"$dir/out.log" 2>&1 &
  gpid=$!
  local start=$SECONDS
  while kill -0 $gpid 2>/dev/null && [ $((SECONDS - start)) -lt 10 ]; do sleep 0.05; done
  if kill -0 $gpid 2>/dev/null; then
    kill -9 $gpid
    wait $gpid 2>/dev/null
    gpid=""
    echo "$what: the game still ran 10 s after its start, with no display to show it on:"
    cat "$dir/out.log"
    bad=1
    return
  fi
  wait $gpid
  local code=$?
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
