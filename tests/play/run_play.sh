#!/usr/bin/env bash
# scripts/play.sh and scripts/setup.sh, copied into a tree of the test's own whose one program is
# a stand-in for the game, with a package manager that only notes what it is asked:
#   - the first start configures and builds, and starts the game;
#   - a start with nothing changed starts the game at once: the game runs as the play command's
#     own process in the build folder, its exit code is the command's, the build says nothing,
#     the build is not configured again and nothing is asked of the package manager;
#   - a start with a package missing installs that one package, then starts the game.
# Exit 77 (reported by CTest as skipped, with this message) when a tool it needs is missing.
set -u
source_dir=$1
for tool in cmake ninja cc timeout; do
  command -v "$tool" >/dev/null ||
    { echo "SKIPPED: $tool is not installed, so the play command was not tried (scripts/setup.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=$work/top
build=$top/build/release
mkdir -p "$top/scripts" "$work/bin"
cp "$source_dir/scripts/play.sh" "$source_dir/scripts/setup.sh" "$top/scripts/"

cat >"$top/CMakeLists.txt" <<'END'
cmake_minimum_required(VERSION 3.16)
project(stand_in C)
option(VORTALINE_TESTS "" ON)
option(VORTALINE_BENCH "" ON)
add_executable(vortaline game.c)
END
# The stand-in says as which process and in which folder it runs, and ends with a code of its own.
cat >"$top/game.c" <<'END'
#include <stdio.h>
#include <unistd.h>
int main(void) {
  char here[4096];
  printf("the game runs as %d in %s\n", (int)getpid(), getcwd(here, sizeof here) ? here : "?");
  return 3;
}
END
# The package manager's tools note each call in $CALLS; dpkg-query knows every package but those
# in $MISSING as installed; sudo runs what it is given.
cat >"$work/bin/apt-get" <<'END'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
END
cat >"$work/bin/sudo" <<'END'
#!/bin/sh
echo "sudo $*" >>"$CALLS"
exec "$@"
END
cat >"$work/bin/dpkg-query" <<'END'
#!/usr/bin/env bash
echo "dpkg-query" >>"$CALLS"
for p in "$@"; do
  case $p in -*) continue ;; esac
  [[ " ${MISSING:-} " == *" $p "* ]] || echo "install ok installed $p"
done
END
chmod +x "$work/bin"/*

bad=0
fail() {
  echo "$1"
  [ $# -lt 2 ] || sed 's/^/  /' "$2"
  bad=1
}

# play CASE [MISSING]: one start of the play command, with the packages MISSING; its words in
# $work/out, its exit code in $rc and its pid in $pid.
play() {
  : >"$work/calls"
  rm -f "$work/pid"
  # The shell that notes its pid becomes the play command, which becomes the game.
  env PATH="$work/bin:$PATH" CALLS="$work/calls" MISSING="${2:-}" \
    timeout 120 bash -c 'echo $$ >"$1"; shift; exec "$@"' _ "$work/pid" "$top/scripts/play.sh" >"$work/out" 2>&1
  rc=$?
  pid=$(cat "$work/pid" 2>/dev/null)
  echo "$1: the play command ended with $rc; it said:"
  sed 's/^/  /' "$work/out"
}

# started CASE: the command became the game, in the build folder, and ended with its code.
started() {
  [ "$rc" -eq 3 ] || fail "$1: the play command ended with $rc, not the game's 3"
  grep -qxF "the game runs as $pid in $build" "$work/out" ||
    fail "$1: the game did not run as the play command's process $pid in $build"
}

# asked CASE CALLS: the package manager was asked exactly CALLS (one a line).
asked() {
  [ "$(cat "$work/calls")" = "$2" ] || fail "$1: the package manager was not asked only \"$2\", but:" "$work/calls"
}

play "first start"
started "first start"
asked "first start" "dpkg-query"

cache=$(stat -c %Y.%s "$build/CMakeCache.txt" 2>/dev/null)
play "start with nothing changed"
started "start with nothing changed"
asked "start with nothing changed" "dpkg-query"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "start with nothing changed: more was said than the game's line:" "$work/out"
[ "$(stat -c %Y.%s "$build/CMakeCache.txt" 2>/dev/null)" = "$cache" ] ||
  fail "start with nothing changed: the build was configured again"

play "start with a package missing" xdotool
started "start with a package missing"
if [ "$(id -u)" = 0 ]; then
  asked "start with a package missing" $'dpkg-query\napt-get update -qq\napt-get install -y -qq xdotool'
else
  asked "start with a package missing" $'dpkg-query\nsudo apt-get update -qq\napt-get update -qq\nsudo apt-get install -y -qq xdotool\napt-get install -y -qq xdotool'
fi
exit $bad
