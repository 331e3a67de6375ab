#!/usr/bin/env bash
# plot-report in the language of LC_MESSAGES: Polish where the environment
# names Polish (LC_ALL over LC_MESSAGES over LANG, as the C library reads
# them), English for C, for a language without a catalogue and for no
# setting at all; the numbers in a message the same in both.
set -uo pipefail
plot=${1:?usage: plot_languages_test.sh path/to/plot-report}
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# What the first line of the help is, and one refusal, under each setting:
# environment | the help's first word | the refusal of --dpi 1
cases=(
  'LANG=pl_PL.UTF-8|użycie:|plot-report: --dpi przyjmuje liczbę całkowitą od 10 do 2400; zob. plot-report -h'
  'LANG=C|usage:|plot-report: --dpi takes a whole number from 10 to 2400; see plot-report -h'
  'LANG=C LC_MESSAGES=pl_PL.UTF-8|użycie:|plot-report: --dpi przyjmuje liczbę całkowitą od 10 do 2400; zob. plot-report -h'
  'LANG=pl_PL.UTF-8 LC_MESSAGES=C|usage:|plot-report: --dpi takes a whole number from 10 to 2400; see plot-report -h'
  'LANG=C LC_ALL=pl_PL.UTF-8|użycie:|plot-report: --dpi przyjmuje liczbę całkowitą od 10 do 2400; zob. plot-report -h'
  'LANG=de_DE.UTF-8|usage:|plot-report: --dpi takes a whole number from 10 to 2400; see plot-report -h'
  'LANG=en_GB.UTF-8|usage:|plot-report: --dpi takes a whole number from 10 to 2400; see plot-report -h'
  '|usage:|plot-report: --dpi takes a whole number from 10 to 2400; see plot-report -h'
)
for c in "${cases[@]}"; do
  IFS='|' read -r setting first refusal <<<"$c"
  read -r -a vars <<<"$setting"
  run=(env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE "${vars[@]}" "$plot")
  got=$("${run[@]}" --help | head -n 1)
  if [ "${got%% *}" != "$first" ]; then
    echo "FAIL [$setting] --help begins \"$got\", expected \"$first\""
    failures=$((failures + 1))
  fi
  got=$("${run[@]}" --dpi 1 r.txt 2>&1 >/dev/null)
  status=$?
  if [ "$got" != "$refusal" ] || [ $status -ne 2 ]; then
    echo "FAIL [$setting] --dpi 1: status $status, \"$got\""
    failures=$((failures + 1))
  fi
done

# A message with a number in it (a file too long to be a report): the words
# change, the number does not (no grouping or other digits from the Polish
# locale).
truncate -s 100M "$scratch/long.txt"
en=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C "$plot" "$scratch/long.txt" 2>&1)
pl=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=pl_PL.UTF-8 "$plot" "$scratch/long.txt" 2>&1)
if [ "$en" != "plot-report: $scratch/long.txt: longer than 16 MB; no report of channel or bend is that long" ] ||
  [ "$pl" != "plot-report: $scratch/long.txt: dłuższy niż 16 MB; żaden raport programu channel ani bend nie jest tak długi" ]; then
  echo "FAIL a file too long: \"$en\" / \"$pl\""
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "plot-report's languages: every case as expected"
exit $((failures > 0))
