#!/usr/bin/env bash
# The catalogue check catches a text that bypasses the catalogue: a copy of
# the sources with one unmarked sentence added to a file of class-kit (the
# key's pages, the check's details), of plot-report's drawings or of the
# worked solutions fails scripts/update-po --check, naming the sentence; the
# copy as it is passes.
set -uo pipefail
top=${1:?usage: catalogue_check_test.sh path/to/the/source/tree}
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp -r "$top/scripts" "$top/po" "$top/plot" "$top/kit" "$top/messages" "$top/solution" "$scratch/tree/"
  mkdir -p "$scratch/tree/web"
  cp -r "$top/web/site" "$scratch/tree/web/"
}

copy
if ! "$scratch/tree/scripts/update-po" --check >"$scratch/out" 2>&1; then
  echo "FAIL the copy as it is fails the check:"
  cat "$scratch/out"
  failures=$((failures + 1))
fi
# file | the line before which the unmarked text goes (at file scope)
cases=(
  'kit/pages.cpp|std::vector<Sheet> key_pages(const KeyTables& tables, const std::string& title) {'
  'kit/check.cpp|void check_bytes(const ClassList& list, std::string_view handed, const Student* sender,'
  'plot/channel_sheet.cpp|void add_heading(Sheet& s, const ChannelSheet& cs) {'
  'solution/channel_solution.cpp|ChannelData channel_data_of(const ChannelDataSection& s) {'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file before <<<"$c"
  copy
  awk -v before="$before" 'index($0, before) == 1 && !done { print "const char* const UNMARKED = \"a sentence nobody translates\";"; done = 1 } { print }' \
    "$top/$file" >"$scratch/tree/$file"
  if ! grep -q UNMARKED "$scratch/tree/$file"; then
    echo "FAIL $file: the line to add before is not there"
    failures=$((failures + 1))
    continue
  fi
  if "$scratch/tree/scripts/update-po" --check >"$scratch/out" 2>&1 ||
    ! grep -q -x 'a sentence nobody translates' "$scratch/out"; then
    echo "FAIL $file: an unmarked sentence passes the check:"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] && echo "the catalogue check: every unmarked sentence caught"
exit $((failures > 0))
