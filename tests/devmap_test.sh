#!/usr/bin/env bash
# The developer's map in docs/developer.md is current: scripts/devmap run
# into a copy of the guide gives the guide as it is, and every file it maps
# has an opening comment.
set -uo pipefail
top=${1:?usage: devmap_test.sh TOP}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$top/docs/developer.md" "$scratch/developer.md"
status=0
"$top/scripts/devmap" "$top" "$scratch/developer.md" || status=1
if ! diff -u "$top/docs/developer.md" "$scratch/developer.md"; then
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "The map of the files in docs/developer.md is not current: give each file named above its opening comment and run scripts/devmap"
fi
exit "$status"
