#!/usr/bin/env bash
# scripts/check-floors on small trees of one file each: which includes it lets
# pass and which it refuses.
set -uo pipefail
check=${1:?usage: check_floors_test.sh path/to/check-floors}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# file | its include line | pass or fail | other files of the tree (optional)
cases=(
  # The ground: runtime on the standard library alone, report_format on it
  # and runtime.
  'runtime/a.h|#include <cstdint>|pass'
  'runtime/a.h|#include "cp852.h"|pass'
  'runtime/a.h|#include <console/screen.h>|fail'
  'runtime/a.h|#include "report_format/lines.h"|fail'
  'runtime/a.h|#include <cairo.h>|fail'
  'runtime/a.cpp|#include <unistd.h>|fail'
  'runtime/a.cpp|#include <sys/types.h>|fail'
  'report_format/a.h|#include "runtime/real.h"|pass'
  'report_format/a.h|#include <string_view>|pass'
  'report_format/a.h|#include "console/screen.h"|fail'
  'report_format/a.h|#include <cairo.h>|fail'
  'report_format/a.cpp|#include <fcntl.h>|fail'
  # The floors of the programs.
  'console/a.cpp|#include "runtime/real.h"|pass'
  'console/a.cpp|#include "report_format/lines.h"|pass'
  'console/a.cpp|#include "report/report_file.h"|fail'
  'report/a.cpp|#include <console/console.h>|pass'
  'channel/a.cpp|#include "bend/bend.h"|fail'
  'bend/a.cpp|  #  include "channel/channel.h"|fail'
  'bend/a.cpp|#include "report/report_file.h"|pass'
  'channel/sub/a.cpp|#include "bend/bend.h"|fail'
  'channel/a.cpp|#include "plot/sheet.h"|fail'
  # plot: the ground and the programs' records, never their dialogue, the
  # console or the report.
  'plot/a.cpp|#include "console/console.h"|fail'
  'plot/a.cpp|#include "report/report_file.h"|fail'
  'plot/a.cpp|#include "channel/results.h"|fail'
  'plot/a.cpp|#include "channel/channel.h"|pass'
  'plot/a.cpp|#include "runtime/cp852.h"|pass'
  'plot/a.cpp|#include "report_format/lines.h"|pass'
  'plot/a.cpp|#include <cairo.h>|pass'
  # kit: the ground, the computations of channel and bend, plot.
  'kit/a.cpp|#include "channel/channel.h"|pass'
  'kit/a.cpp|#include "bend/bend.h"|pass'
  'kit/a.cpp|#include "plot/sheet.h"|pass'
  'kit/a.cpp|#include "report_format/lines.h"|pass'
  'kit/a.cpp|#include "channel/results.h"|fail'
  'kit/a.cpp|#include "console/screen.h"|fail'
  'kit/a.cpp|#include "report/report_file.h"|fail'
  'kit/a.cpp|#include "console/console.h"|fail'
  'kit/a.cpp|#include "plot/report.h"|pass'
  'kit/a.cpp|#include "channel/report_sections.h"|pass'
  'plot/a.cpp|#include "kit/kit.h"|fail'
  # messages: the ground and the C library's gettext; plot and kit use it,
  # channel, bend and the floors below them never.
  'messages/a.cpp|#include <libintl.h>|pass'
  'messages/a.cpp|#include "runtime/real.h"|pass'
  'messages/a.cpp|#include "plot/sheet.h"|fail'
  'plot/a.cpp|#include "messages/messages.h"|pass'
  'kit/a.cpp|#include "messages/messages.h"|pass'
  'channel/a.cpp|#include "messages/messages.h"|fail'
  'bend/a.cpp|#include "messages/messages.h"|fail'
  'console/a.cpp|#include "messages/messages.h"|fail'
  'runtime/a.cpp|#include "messages/messages.h"|fail'
  # web: the programs and plot, never bench or tests.
  'web/a.cpp|#include "channel/channel.h"|pass'
  'web/a.cpp|#include "plot/svg_writer.h"|pass'
  'web/a.cpp|#include "kit/kit.h"|pass'
  'web/a.cpp|#include "bench/exercise_data.h"|fail'
  'web/a.cpp|#include "tests/harness/pty_session.h"|fail'
  'web/a.cpp|#include <unistd.h>|fail'
  # bench: the programs' libraries and below, and the operating system.
  'bench/a.cpp|#include "bend/bend.h"|pass'
  'bench/a.cpp|#include "console/terminal.h"|pass'
  'bench/a.cpp|#include <termios.h>|pass'
  'bench/a.cpp|#include "plot/sheet.h"|fail'
  'bench/a.cpp|#include "web/x.h"|fail'
  'bench/a.cpp|#include "tests/harness/pty_session.h"|fail'
  # tests: everything, its own folders by their names.
  'tests/a.cpp|#include "bench/exercise_data.h"|pass'
  'tests/a.cpp|#include "plot/sheet.h"|pass'
  'tests/a.cpp|#include "web/x.h"|pass'
  'tests/a.cpp|#include <pty.h>|pass'
  'tests/e2e/a.cpp|#include "harness/pty_session.h"|pass|tests/harness/pty_session.h'
  'tests/e2e/a.cpp|#include "harness/pty_session.h"|fail'
  'tests/unit/a.cpp|#include "screen_emulator.h"|pass'
  'tests/unit/a.cpp|#include "../../console/screen.h"|fail'
  # The operating system's headers in the named files alone, and a named
  # file that no longer speaks to it.
  'console/terminal.cpp|#include <termios.h>|pass'
  'console/screen.cpp|#include <unistd.h>|fail'
  'report/report_file.cpp|#include <poll.h>|pass'
  'report/a.cpp|#include <sys/stat.h>|fail'
  'plot/output_file.cpp|#include <sys/stat.h>|pass'
  'plot/a.cpp|#include <fcntl.h>|fail'
  'channel/a.cpp|#include <csignal>|pass'
  'console/terminal.cpp|#include <cstdio>|fail'
  # Paths and names that hide the floor, or reach none.
  'console/a.cpp|#include "../report/report_file.h"|fail'
  'console/a.cpp|#include "tests/x.h"|fail'
  'console/a.cpp|#include "nowhere/x.h"|fail'
  'console/a.cpp|// #include "report/report_file.h"|pass'
)

failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r file line expect others <<<"$c"
  tree="$scratch/tree"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  read -r -a others <<<"$others"
  for o in "${others[@]}"; do
    mkdir -p "$tree/$(dirname "$o")"
    : >"$tree/$o"
  done
  if "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expect" ]; then
    echo "FAILED: $file with '$line': expected $expect, got $got"
    failed=$((failed + 1))
  fi
done
echo "${#cases[@]} cases, $failed failed"
[ "$failed" -eq 0 ]
