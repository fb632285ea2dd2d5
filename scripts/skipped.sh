#!/usr/bin/env bash
# Names every test that ctest reported as not run (skipped), with the reason the test gave, so a
# skip never passes unseen. Usage: skipped.sh BUILD_DIR CTEST_OUTPUT_FILE
set -euo pipefail
build=$1
output=$2
log="$build/Testing/Temporary/LastTest.log"
names=$(sed -n 's/^[[:space:]]*[0-9]\+ - \(.*\) (Skipped)$/\1/p' "$output")
[ -n "$names" ] || exit 0
echo "Skipped in $build:"
while IFS= read -r name; do
  reason=""
  if [ -f "$log" ]; then
    # The test's own output: GoogleTest prints "file:line: Skipped" and then the message; our
    # scripts print "SKIPPED: message".
    reason=$(awk -v name="$name" '
      $0 ~ /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); current = $0; next }
      current != name { next }
      want { print; exit }
      /: Skipped$/ { want = 1; next }
      /^SKIPPED: / { sub(/^SKIPPED: /, ""); print; exit }
    ' "$log")
  fi
  echo "  $name: ${reason:-no reason given}"
done <<<"$names"
