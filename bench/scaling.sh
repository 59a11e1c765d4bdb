#!/bin/sh
# scaling.sh ZARO_BENCH OUTDIR [SCALES...]: runs the month list, the leaf task list and the week on
# generated bases of each size and prints the scaling table (also in OUTDIR/scaling.md).
set -eu
bench=$1
out=$2
shift 2
[ $# -gt 0 ] || set -- 0.25 0.5 1 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
filter='^BM_(MonthJobList|MonthJobList_BareSQL|LeafTaskList|LeafTaskList_BareSQL|Week_SelectionAndLayout|Week_BareSQL)(/|$)'
files=""
for scale in "$@"; do
    echo "scale $scale" >&2
    "$bench" --scale="$scale" --benchmark_filter="$filter" \
        --benchmark_out="$out/scale-$scale.json" --benchmark_out_format=json >/dev/null
    [ -s "$out/scale-$scale.json" ] || { echo "no results at scale $scale" >&2; exit 1; }
    files="$files $out/scale-$scale.json"
done
# shellcheck disable=SC2086
python3 "$here/results_table.py" --scaling $files | tee "$out/scaling.md"
