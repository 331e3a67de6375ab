#!/usr/bin/env bash
# class-kit's command line in the language of LC_MESSAGES: Polish where the
# environment names Polish, English for C and for a language without a
# catalogue; check's table of the same hand-ins in each language, its CSV
# and roster the same bytes in both; make --lang refusing a language it has
# no handouts in.
set -uo pipefail
kit=${1:?usage: kit_languages_test.sh path/to/class-kit}
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# environment | arguments | what class-kit says on standard error
cases=(
  'LANG=pl_PL.UTF-8|check|class-kit: check wymaga pliku klasy; zob. class-kit --help'
  'LANG=C|check|class-kit: check needs the class file; see class-kit --help'
  'LANG=de_DE.UTF-8|check|class-kit: check needs the class file; see class-kit --help'
  'LANG=C LC_MESSAGES=pl_PL.UTF-8|grade|class-kit: nieznane polecenie grade (vary, make lub check); zob. class-kit --help'
  'LANG=pl_PL.UTF-8 LC_ALL=C|grade|class-kit: unknown command grade (vary, make or check); see class-kit --help'
  "LANG=pl_PL.UTF-8|check $scratch/none.csv $scratch/r.txt|class-kit: $scratch/none.csv: nie można odczytać"
  "LANG=C|check $scratch/none.csv $scratch/r.txt|class-kit: $scratch/none.csv: cannot be read"
)
touch "$scratch/r.txt"
for c in "${cases[@]}"; do
  IFS='|' read -r setting words said <<<"$c"
  read -r -a vars <<<"$setting"
  read -r -a argv <<<"$words"
  got=$(env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE "${vars[@]}" "$kit" "${argv[@]}" 2>&1 >/dev/null)
  status=$?
  if [ "$got" != "$said" ] || [ $status -ne 2 ]; then
    echo "FAIL [$setting] class-kit $words: status $status, \"$got\", expected \"$said\""
    failures=$((failures + 1))
  fi
done

# The help's paragraph of the class file's columns, walked from the
# programs' tables of values, names the units typed in each language.
polish_help=$(env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=pl_PL.UTF-8 "$kit" --help | tr '\n' ' ')
english_help=$(env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C "$kit" --help | tr '\n' ' ')
case "$polish_help" in *"Q, I (w promilach), v1"*) ;; *)
  echo "FAIL the Polish help names I's unit otherwise: $polish_help"; failures=$((failures + 1)) ;; esac
case "$english_help" in *"Q, I (per mille), v1"*) ;; *)
  echo "FAIL the English help names I's unit otherwise: $english_help"; failures=$((failures + 1)) ;; esac

# check of the same hand-ins under Polish and under C: the table in each
# language (the verdict words alike), the CSV and the roster byte for byte
# the same.
run_kit() { env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE "$@"; }
printf 'student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\nJan Kowalski,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n' \
  >"$scratch/class.csv"
if ! run_kit LANG=C "$kit" make "$scratch/class.csv" -o "$scratch/key" --lang en >/dev/null 2>&1; then
  echo "FAIL make --lang en: the key is not made"
  failures=$((failures + 1))
fi
mkdir -p "$scratch/in"
report=$(find "$scratch/key/reports" -name '*-channel.txt' | head -1)
head -c $(($(wc -c <"$report") / 2)) "$report" >"$scratch/in/cut.txt"
: >"$scratch/in/empty.txt"
tr -d '\r' <"$report" >"$scratch/in/lf.txt"
for setting in LANG=pl_PL.UTF-8 LANG=C; do
  run_kit "$setting" "$kit" check "$scratch/class.csv" "$scratch/in" --csv "$scratch/$setting.csv" \
    --roster "$scratch/$setting-roster.csv" >"$scratch/$setting.table" 2>&1
done
# table | the words it holds
tables=(
  'LANG=pl_PL.UTF-8|raport kończy się w wierszu'
  'LANG=pl_PL.UTF-8|werdykt'
  'LANG=pl_PL.UTF-8|incomplete'
  'LANG=pl_PL.UTF-8|końce wierszy LF odczytane jako CR LF'
  'LANG=C|the report ends at line'
  'LANG=C|verdict'
  'LANG=C|its LF line ends read as CR LF'
)
for c in "${tables[@]}"; do
  IFS='|' read -r setting words <<<"$c"
  if ! grep -q -F -- "$words" "$scratch/$setting.table"; then
    echo "FAIL [$setting] check's table lacks \"$words\":"
    cat "$scratch/$setting.table"
    failures=$((failures + 1))
  fi
done
for file in .csv -roster.csv; do
  if ! cmp -s "$scratch/LANG=C$file" "$scratch/LANG=pl_PL.UTF-8$file"; then
    echo "FAIL check's$file differs between the languages"
    diff "$scratch/LANG=C$file" "$scratch/LANG=pl_PL.UTF-8$file"
    failures=$((failures + 1))
  fi
done
if ! grep -q 'the report ends at line' "$scratch/LANG=pl_PL.UTF-8.csv"; then
  echo "FAIL the CSV's details are not in English"
  failures=$((failures + 1))
fi
got=$(run_kit LANG=pl_PL.UTF-8 "$kit" make "$scratch/class.csv" -o "$scratch/key2" --lang de 2>&1 >/dev/null)
if [ "$got" != "class-kit: --lang przyjmuje pl lub en, nie de; zob. class-kit --help" ]; then
  echo "FAIL make --lang de: \"$got\""
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "class-kit's languages: every case as expected"
exit $((failures > 0))
