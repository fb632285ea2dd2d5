# Sourced by the tests that need a private X display without a window manager.
# start_xvfb SIZE LOG: starts Xvfb with one screen of SIZE (WxHxD), logging to LOG, on a free
# display number where one of three tries finds one; leaves the display in $disp, the server in $xpid.
start_xvfb() {
  local attempt
  for attempt in 1 2 3; do
    disp=":$((200 + RANDOM % 600))"
    Xvfb "$disp" -screen 0 "$1" -nolisten tcp >"$2" 2>&1 &
    xpid=$!
    sleep 1
    kill -0 $xpid 2>/dev/null && break
  done
}
