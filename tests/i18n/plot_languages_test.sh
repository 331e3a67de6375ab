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

# The worked solution (--solution) in the language of the messages: its
# headings and sentences, the numbers in its words as the language writes
# them (a decimal comma in Polish), the values put in with a point in both,
# as the report prints them.  Its Polish is the students' text as it was
# before the solution had catalogues.
if command -v pdftotext >/dev/null 2>&1; then
  fixtures=$(cd "$(dirname "$0")/../plot/fixtures" && pwd)
  cp "$fixtures/channel_q350.txt" "$fixtures/bend_rm100_l600.txt" "$scratch/"
  # language|report|the first of the lines the solution holds, each whole,
  # then the others
  solutions=(
    'pl_PL.UTF-8|channel_q350|Rozwiązanie: przekrój normalny koryta regulowanego
Wielkości pośrednie
Iteracja Newtona na szerokość B
Q = 350.00 m³/s (w raporcie: 350.00)
p = 0.0330000
Qrd = 46.3059 m³/dobę (w raporcie: 46.3059)'
    'C|channel_q350|Solution: the normal cross-section of the regulated channel
Intermediate quantities
Newton'"'"'s iteration for the width B
Q = 350.00 m³/s (in the report: 350.00)
p = 0.0330000
Qrd = 46.3059 m³/day (in the report: 46.3059)'
    'pl_PL.UTF-8|bend_rm100_l600|Rozwiązanie: trasa zakola po kosinusoidzie
Największy kąt odchylenia
Punkty końcowe części'
    'C|bend_rm100_l600|Solution: the bend'"'"'s route along a cosine curve
The largest deflection angle
The parts'"'"' end points'
  )
  for c in "${solutions[@]}"; do
    head=${c%%$'\n'*}
    IFS='|' read -r lang report first <<<"$head"
    lines=$first${c#"$head"}
    pdf="$scratch/$report-$lang.pdf"
    if ! env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$lang" "$plot" --solution \
      "$scratch/$report.txt" -o "$pdf" >/dev/null; then
      echo "FAIL [$lang] --solution $report: no PDF"
      failures=$((failures + 1))
      continue
    fi
    text=$(pdftotext -raw "$pdf" -)
    while IFS= read -r line; do
      if ! grep -q -x -F -e "$line" <<<"$text"; then
        echo "FAIL [$lang] --solution $report lacks the line \"$line\""
        failures=$((failures + 1))
      fi
    done <<<"$lines"
  done
  # The numbers in the words: the defaults of channel's note.
  pl=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=pl_PL.UTF-8 "$plot" --solution \
    "$scratch/channel_q350.txt" -o "$scratch/n.pdf" >/dev/null && pdftotext "$scratch/n.pdf" - | tr '\n' ' ')
  en=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C "$plot" --solution \
    "$scratch/channel_q350.txt" -o "$scratch/n.pdf" >/dev/null && pdftotext "$scratch/n.pdf" - | tr '\n' ' ')
  if ! grep -q -F 'm1 = 1, p = 0,033, Bp = 60 m' <<<"$pl" || grep -q -F 'p = 0.033,' <<<"$pl" ||
    ! grep -q -F 'm1 = 1, p = 0.033, Bp = 60 m' <<<"$en" || grep -q -F '0,0' <<<"$en"; then
    echo "FAIL the solution's numbers in words: a decimal comma in Polish, a point in English"
    failures=$((failures + 1))
  fi
  if grep -q '[ąęółśżźćńĄĘÓŁŚŻŹĆŃ]' <<<"$en"; then
    echo "FAIL the English solution has Polish letters: $(grep -o '[^ ]*[ąęółśżźćń][^ ]*' <<<"$en" | head -3)"
    failures=$((failures + 1))
  fi
else
  echo "pdftotext (poppler-utils) is not installed: the solution's languages are not checked"
fi

[ $failures -eq 0 ] && echo "plot-report's languages: every case as expected"
exit $((failures > 0))
