#!/usr/bin/env bash
# The key's CSVs opened by a real spreadsheet with Polish settings: a class
# file saved as Polish Excel saves it (semicolons, decimal commas, UTF-8 with
# a BOM, an index number of the teacher's own, a name that would be a
# formula), its key made by class-kit, and key-channel.csv, key-bend.csv and
# vary's class file opened by LibreOffice under the Polish locale with
# special numbers (dates) detected, as Excel does.  Every number cell must
# come out a number (office:value-type "float"), no date, no formula; the
# names and the index numbers text.
#   tests/kit/spreadsheet_types.sh CLASS-KIT
# Status 77 (skipped) when LibreOffice is not installed.
set -euo pipefail
kit=$(realpath "$1")
if ! command -v soffice >/dev/null; then
  echo "soffice not found: LibreOffice is not installed (scripts/setup test installs it); skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Rows 1 and 3 are the README's class (row 3's bend has X = -0.3).
{
  printf '\xEF\xBB\xBF'
  printf '%s\r\n' 'Nr indeksu;student;Q;I;v1;b01;H1;m;d1;Akl;ALFAr;ALFAd;rm;l' \
  '123456;Kowalski Jan;409;0,345;1,375;82;3;2;2;0,551;0,856;0,758;94;582' \
  '123457;=SUM(1);406;0,355;0,997;77;3;2;2;0,411;0,763;0,822;102;626' \
  '-7;Michał Żółw;291;0,352;1,061;70;3;2;2;0,412;0,653;0,835;101;679'
} >class.csv
{
  printf '\xEF\xBB\xBF'
  printf '%s\r\n' 'student;Q;I;v1;b01;H1;m;d1;Akl;ALFAr;ALFAd;rm;l' \
    ';350;0,3;1,2;80;3;2;2,0;0,5;0,8;0,9;100;600'
} >base.csv
printf '%s\n' 'Nowak Anna' 'Zając Piotr' >names.txt
"$kit" make class.csv -o key || fail "class-kit make refused the class file"
"$kit" vary base.csv --students names.txt >varied.csv || fail "class-kit vary refused the base file"

# LibreOffice's CSV import: semicolons, quotes, UTF-8 (76), from line 1, the
# columns' formats left to it, Polish (1045), quoted cells not forced to
# text, special numbers (dates, times) detected.  Its own profile, so that
# runs beside each other and as any user do not meet.
locale=C.UTF-8
if locale -a 2>/dev/null | grep -qix 'pl_PL.utf-\?8'; then locale=pl_PL.UTF-8; fi
HOME=$work LC_ALL=$locale timeout 120 soffice -env:UserInstallation="file://$work/profile" --headless \
  --infilter='CSV:59,34,76,1,,1045,false,true' --convert-to fods --outdir "$work/out" \
  key/key-channel.csv key/key-bend.csv varied.csv >soffice.log 2>&1 ||
  fail "soffice did not convert: $(cat soffice.log)"

# The office:value-type of each cell of row R of a flat ODS, one a line
# ("empty" for a cell without a value, a repeated cell as often as it
# stands), the empty cells at the end of the row left out.
cell_types() {
  local row="//*[local-name()='table-row'][$2]/*[local-name()='table-cell']" n k t type times
  local types=()
  n=$(xmllint --xpath "count($row)" "$1")
  for ((k = 1; k <= n; k++)); do
    type=$(xmllint --xpath "string(${row}[$k]/@*[name()='office:value-type'])" "$1")
    times=$(xmllint --xpath "string(${row}[$k]/@*[name()='table:number-columns-repeated'])" "$1")
    for ((t = 0; t < ${times:-1}; t++)); do types+=("${type:-empty}"); done
  done
  while [ ${#types[@]} -gt 0 ] && [ "${types[-1]}" = empty ]; do unset 'types[-1]'; done
  printf '%s\n' "${types[@]}"
}

# FILE ROWS TYPES: each data row's cells of the types given (s string, f
# float, - empty).
expect_types() {
  local file=$1 rows=$2 wanted=$3 r got want
  [ "$(xmllint --xpath "count(//*[local-name()='table-row'])" "$file")" = $((rows + 1)) ] ||
    fail "$file: not $rows rows below the header"
  [ "$(xmllint --xpath "count(//@*[name()='table:formula'])" "$file")" = 0 ] ||
    fail "$file: a cell became a formula"
  want=$(tr ' ' '\n' <<<"$wanted" | sed 's/^s$/string/; s/^f$/float/; s/^-$/empty/')
  for ((r = 2; r <= rows + 1; r++)); do
    got=$(cell_types "$file" "$r")
    [ "$got" = "$want" ] || fail "$file row $r: cell types $(tr '\n' ' ' <<<"$got")wanted $wanted"
  done
}

# row, student, Nr indeksu (numbers too), then the results.
expect_types out/key-channel.fods 3 "f s f f f f f f f f f f f"
expect_types out/key-bend.fods 3 "f s f f f f f f f"
# student, channel's ten, m1, p, Bp empty, rm, l (a, b, c empty at the end).
expect_types out/varied.fods 2 "s f f f f f f f f f f - - - f f"
name=$(xmllint --xpath "string(//*[local-name()='table-row'][3]/*[local-name()='table-cell'][2]/*[local-name()='p'])" \
  out/key-bend.fods)
[ "$name" = "'=SUM(1)" ] || fail "the name =SUM(1) is shown as $name, not as text"
grep -q 'office:value="-0.3"' out/key-bend.fods || fail "X = -0.3 is not the number -0.3"
echo "spreadsheet types: every number a number under $locale; the names text"
