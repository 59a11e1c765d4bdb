#!/bin/sh
# The first opening of each view and editor in a fresh process, RUNS times each (default 7):
# prints the median wall and CPU times in ms and the CPU time of every run.
#   sh bench/cold_opens.sh build-rel/bench/zaro-bench-view [RUNS]
bench=$1
runs=${2:-7}
times=$(mktemp)
trap 'rm -f "$times"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for name in BM_TaskView_Tree BM_TaskView_Leaves BM_TaskListWindow_Open BM_JobsView_Year BM_JobEditor_Open \
            BM_TaskEditor_Open; do
    : >"$times"
    i=0
    while [ $i -lt "$runs" ]; do
        "$bench" --benchmark_filter="^Cold/$name/" --benchmark_format=csv 2>/dev/null | grep '^"Cold/' |
            cut -d, -f3,4 >>"$times"
        i=$((i + 1))
    done
    printf '%-24s median wall %s ms, CPU %s ms; CPU of each run: %s\n' "$name" \
        "$(cut -d, -f1 "$times" | median)" "$(cut -d, -f2 "$times" | median)" "$(cut -d, -f2 "$times" | tr '\n' ' ')"
done
