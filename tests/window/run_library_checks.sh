#!/usr/bin/env bash
# The window tests' own library (display.sh) and screen watch, on states that never come and
# watches that fail: a wait gives up at its limit saying what never came, an outside tool that
# does not answer is given up on, a watch's verdict reaches the test, and a watch that grabs too
# seldom is refused however the change went.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
game=$1
data=$2
watch=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
prepare_test "the window tests' library" "$data" xdotool xprop
bad=0
fail() {
  echo "$1"
  [ $# -lt 2 ] || echo "$2"
  bad=1
}

# in_library LIMIT SCRIPT: runs SCRIPT in a shell of its own with the library, a WAIT_LIMIT of
# LIMIT seconds (a wait that gives up ends that shell) and a folder of its own; its words in $out
# and its exit code in $rc, 124 when it had not ended within the real limit.
in_library() {
  local inner
  inner=$(mktemp -d -p "$dir")
  out=$(timeout "$WAIT_LIMIT" bash -c '. "$1"; WAIT_LIMIT=$2; dir=$3; eval "$4"' _ "$here/display.sh" "$1" "$inner" \
    "$2" 2>&1)
  rc=$?
}

# expect WHAT RC LINE: the last in_library ended with RC saying LINE (a fixed string).
expect() {
  if [ "$rc" -eq 124 ]; then
    fail "$1: still waiting after $WAIT_LIMIT s, though its limit was a few seconds"
  elif [ "$rc" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    fail "$1: did not end with $2 saying \"$3\"; it ended with $rc, saying:" "$out"
  else
    echo "$1: ended with $rc, saying \"$3\""
  fi
}

in_library 2 'never() { why="still not there"; false; }; wait_for -p "" "state that never comes" never; echo "wait_for returned"'
expect "a wait for a state that never comes" 1 "no state that never comes within 2 s; last seen: still not there"
in_library 2 'sleep 0.2 & wait_for -p $! "state that never comes" false && echo "wait_for passed"'
expect "a wait for a state its process ends before" 1 "it ended before state that never comes"
in_library 2 'bounded sleep 600; echo "bounded returned"'
expect "an outside tool that never answers" 1 "sleep did not answer within 2 s: sleep 600"

# A watch of the test's own says its verdict: watch_switch passes it on, and says what it said.
cat >"$dir/verdict.sh" <<'EOF'
#!/usr/bin/env bash
echo watching
until=""
while [ $# -gt 0 ]; do [ "$1" = --until ] && until=$2; shift; done
while [ ! -e "$until" ]; do sleep 0.05; done
echo "$VERDICT"
exit "$RC"
EOF
chmod +x "$dir/verdict.sh"
for verdict in "0 every picture showed FROM or TO" "1 wrong picture at 40 ms"; do
  code=${verdict%% *}
  said=${verdict#* }
  in_library 5 "watch=$dir/verdict.sh; x() { :; }; wait_geometry() { :; }; export RC=$code VERDICT='$said'
    watch_switch FROM TO 800 600 key Escape; echo \"watch_switch returned \$?\"; echo \"it said: \$said\""
  expect "watch_switch of a watch that ends with $code" 0 "watch_switch returned $code"
  grep -qF "$said" <<<"$out" || fail "watch_switch of a watch that ends with $code does not pass its words on:" "$out"
done

# throttle PID: lets PID run 20 ms in every 100 ms, as a watch stalled behind a busy machine.
throttle() {
  spawn bash -c 'while kill -STOP "$1" 2>/dev/null; do sleep 0.08; kill -CONT "$1" 2>/dev/null; sleep 0.02; done' _ "$1"
}

# The same changes the screen-watch tests watch, with the watch throttled: each is refused.
W=1024
H=768
intro=400x400+$(((W - 400) / 2))+$(((H - 400) / 2))
placed=800x600+$(((W - 800) / 2))+$(((H - 600) / 2))
start_xvfb "${W}x${H}x24" || exit 1
start_wm none || exit 1
x mousemove 0 0
coarse="watched too coarsely to pass"
# The hand-over from the intro to the game screen, watched on the black desktop.
start_game "$game" "$dir/home" "$dir/game.log" || exit 1
rm -f "$dir/switched"
start_watch "$dir/watch.log" watch "$intro" "$placed" --until "$dir/switched" ||
  { fail "the hand-over watch never watched:" "$said"; exit 1; }
throttle "$wpid"
x key Escape
wait_geometry 800 600 || exit 1
touch "$dir/switched"
if end_watch "$dir/watch.log"; then
  fail "a throttled watch of the hand-over passed:" "$(cat "$dir/watch.log")"
elif ! grep -qF "$coarse" <<<"$said"; then
  fail "a throttled watch of the hand-over failed, but not for its coarseness:" "$said"
else
  echo "a throttled watch of the hand-over: $(grep -F "$coarse" <<<"$said")"
fi
# The first frames of a start, watched on a desktop the watch colours.
stop "$gpid"
start_watch "$dir/first.log" first 3a6ea5 "$intro" "$dir/intro.ppm" ||
  { fail "the first-frame watch never watched:" "$said"; exit 1; }
throttle "$wpid"
# The intro stands for seconds before its own hand-over, which ends the watch.
start_game "$game" "$dir/home" "$dir/game.log" || exit 1
if end_watch "$dir/first.log"; then
  fail "a throttled first-frame watch passed:" "$(cat "$dir/first.log")"
elif ! grep -qF "$coarse" <<<"$said"; then
  fail "a throttled first-frame watch failed, but not for its coarseness:" "$said"
else
  echo "a throttled first-frame watch: $(grep -F "$coarse" <<<"$said")"
fi
exit $bad
