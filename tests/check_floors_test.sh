#!/usr/bin/env bash
# scripts/check-floors on small trees of one file each: which includes it lets
# pass and which it refuses.
set -uo pipefail
check=${1:?usage: check_floors_test.sh path/to/check-floors}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# file | its include line | pass or fail
cases=(
  'console/a.cpp|#include "runtime/real.h"|pass'
  'console/a.cpp|#include "report/report_file.h"|fail'
  'report/a.cpp|#include <console/console.h>|pass'
  'runtime/a.h|#include <console/screen.h>|fail'
  'runtime/a.h|#include <cstdint>|pass'
  'runtime/a.h|#include "cp852.h"|pass'
  'runtime/a.cpp|#include <unistd.h>|fail'
  'runtime/a.cpp|#include <sys/types.h>|fail'
  'channel/a.cpp|#include "bend/bend.h"|fail'
  'bend/a.cpp|  #  include "channel/channel.h"|fail'
  'bend/a.cpp|#include "report/report_file.h"|pass'
  'channel/sub/a.cpp|#include "bend/bend.h"|fail'
  'plot/a.cpp|#include "console/console.h"|fail'
  'plot/a.cpp|#include "report/report_file.h"|fail'
  'plot/a.cpp|#include "runtime/cp852.h"|pass'
  'plot/a.cpp|#include <cairo.h>|pass'
  'kit/a.cpp|#include "console/console.h"|fail'
  'kit/a.cpp|#include "report/report_file.h"|fail'
  'kit/a.cpp|#include "plot/report.h"|pass'
  'kit/a.cpp|#include "channel/report_sections.h"|pass'
  'plot/a.cpp|#include "kit/kit.h"|fail'
  'console/a.cpp|#include "../report/report_file.h"|fail'
  'console/a.cpp|#include "tests/x.h"|fail'
  'console/a.cpp|// #include "report/report_file.h"|pass'
)

failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r file line expect <<<"$c"
  tree="$scratch/tree"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  if "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expect" ]; then
    echo "FAILED: $file with '$line': expected $expect, got $got"
    failed=$((failed + 1))
  fi
done
echo "${#cases[@]} cases, $failed failed"
[ "$failed" -eq 0 ]
