#!/usr/bin/env bash
# What orvan-cli writes for the packages' test inputs, for the packages' tests to compare
# with: make_expected.sh ORVAN_CLI LINES OUT_DIR
#   charts.jsonl   batch --layers --viewing-year 2026 over LINES
#   births.jsonl   birth --batch over the lines of LINES with a "date" (births-in.jsonl)
#   converts.jsonl convert --batch over converts-in.jsonl
#   timeline.json  timeline --format json of one chart, 2020 to 2030
#   with-timeline.jsonl  batch --layers --timeline over with-timeline-in.jsonl (lunar lines,
#                  which have no birth year, birth moments, which do, a rejected chart)
#   many.jsonl     batch --layers --viewing-year 2026 over many-in.jsonl: 1,440 lunar lines,
#                  every stem with every branch (half of them rejected), every hour, both
#                  sexes, some with a school, patterns, a decade or a viewing month
set -uo pipefail
cli=$1 lines=$2 out=$3
mkdir -p "$out"
"$cli" batch --layers --viewing-year 2026 < "$lines" > "$out/charts.jsonl"
grep -a '"date"' "$lines" > "$out/births-in.jsonl"
"$cli" birth --batch < "$out/births-in.jsonl" > "$out/births.jsonl"
# The first and last days of the tables, a leap month, the Julian calendar and a day that
# does not exist.
printf '%s\n' '{"solarDay":1,"solarMonth":1,"solarYear":1900}' '{"solarDay":17,"solarMonth":5,"solarYear":1990}' \
  '{"solarDay":10,"solarMonth":4,"solarYear":2023}' '{"solarDay":4,"solarMonth":10,"solarYear":1582}' \
  '{"solarDay":29,"solarMonth":2,"solarYear":2024}' '{"solarDay":30,"solarMonth":2,"solarYear":2023}' \
  '{"solarDay":31,"solarMonth":12,"solarYear":2100}' > "$out/converts-in.jsonl"
"$cli" convert --batch < "$out/converts-in.jsonl" > "$out/converts.jsonl"
"$cli" timeline --day 5 --month 3 --stem Canh --branch Ngo --hour Ti --sex Nu --birth-year 1990 \
  --from 2020 --to 2030 --format json > "$out/timeline.json"
{ head -n 6 "$lines"; echo '{"lunarDay":"5","yearStem":"Canh","yearBranch":"Dan"}'; grep -a '"date"' "$lines" | head -n 4; } \
  > "$out/with-timeline-in.jsonl"
"$cli" batch --layers --timeline --viewing-year 2026 < "$out/with-timeline-in.jsonl" > "$out/with-timeline.jsonl"
stems=(Giap At Binh Dinh Mau Ky Canh Tan Nham Qui)
branches=(Ti Suu Dan Mao Thin Ty Ngo Mui Than Dau Tuat Hoi)
extras=('' ',"school":"cn"' ',"patterns":"all"' ',"decade":3' ',"viewingMonth":5' ',"school":"zhongzhou","decadeStars":true' ',"compare":"cn"')
for ((i = 0; i < 1440; i++)); do
  printf '{"sex":"%s","lunarDay":"%d","lunarMonth":"%d","yearStem":"%s","yearBranch":"%s","hour":"%s"%s}\n' \
    "$([ $((i % 2)) = 0 ] && echo Nam || echo Nu)" $((i % 30 + 1)) $((i / 30 % 12 + 1)) "${stems[i / 12 % 10]}" \
    "${branches[i / 120 % 12]}" "${branches[i % 12]}" "${extras[i % 17 < 7 ? i % 17 : 0]}"
done > "$out/many-in.jsonl"
"$cli" batch --layers --viewing-year 2026 < "$out/many-in.jsonl" > "$out/many.jsonl"
# batch, birth and convert exit 2 for the refused lines, which are part of the test.
test -s "$out/charts.jsonl" && test -s "$out/births.jsonl" && test -s "$out/converts.jsonl" && test -s "$out/timeline.json" && test -s "$out/with-timeline.jsonl" && test -s "$out/many.jsonl"
