#!/usr/bin/env bash
# class-kit's command line in the language of LC_MESSAGES: Polish where the
# environment names Polish, English for C and for a language without a
# catalogue.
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
[ $failures -eq 0 ] && echo "class-kit's languages: every case as expected"
exit $((failures > 0))
