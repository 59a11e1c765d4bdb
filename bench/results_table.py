#!/usr/bin/env python3
"""Turns the JSON of `zaro-bench --benchmark_format=json` into the Markdown table of RESULTS.md."""
import json
import sys

# benchmark -> (goal in ms or None, bare benchmark or None)
ROWS = [
    ("BM_Day_SelectionAndLayout", 2, "BM_Day_BareSQL"),
    ("BM_Day_Selection", None, "BM_Day_BareSQL"),
    ("BM_Day_LayoutOnly", None, None),
    ("BM_Day_WholeContent", None, None),
    ("BM_Week_SelectionAndLayout", 10, "BM_Week_BareSQL"),
    ("BM_MonthJobList", 10, "BM_MonthJobList_BareSQL"),
    ("BM_MonthJobList_WholeJob", None, "BM_MonthJobList_WholeJob_BareSQL"),
    ("BM_LeafTaskList", 100, "BM_LeafTaskList_BareSQL"),
    ("BM_LeafTaskList_BareSQL_GroupedTotals", None, None),
    ("BM_CountTaskDeadlines", 20, "BM_CountTaskDeadlines_BareSQL"),
    ("BM_ExtendSeriesHorizonByYear", 2000, None),
    ("BM_SaveJob_Plain", 2, None),
    ("BM_SaveJob_OnTask", None, None),
    ("BM_Day_BareSQL", None, None),
    ("BM_Week_BareSQL", None, None),
    ("BM_MonthJobList_BareSQL", None, None),
    ("BM_MonthJobList_WholeJob_BareSQL", None, None),
    ("BM_LeafTaskList_BareSQL", None, None),
    ("BM_CountTaskDeadlines_BareSQL", None, None),
]

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def main(path):
    data = json.load(open(path))
    medians, counters, errors = {}, {}, {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"]).split("/")[0]
        if b.get("error_occurred"):
            errors[name] = b.get("error_message", "error")
            continue
        if b.get("aggregate_name") != "median":
            continue
        scale = SCALE[b.get("time_unit", "ns")]
        medians[name] = (b["real_time"] * scale, b["cpu_time"] * scale)
        counters[name] = {k: v for k, v in b.items() if k in ("rows", "jobs", "copies", "overdue", "tight", "today")}

    def fmt(ms):
        return f"{ms * 1000:.0f} µs" if ms < 1 else (f"{ms:.1f} ms" if ms < 1000 else f"{ms / 1000:.2f} s")

    print("| Benchmark | Median (wall) | Median (CPU) | Goal | Met | Layers / bare (CPU) | Counters |")
    print("|---|---|---|---|---|---|---|")
    for name, goal, bare in ROWS:
        if name in errors:
            print(f"| {name} | — | — | {fmt(goal) if goal else ''} | skipped | | {errors[name]} |")
            continue
        if name not in medians:
            continue
        wall, cpu = medians[name]
        met = "" if goal is None else ("yes" if wall < goal else ("CPU only" if cpu < goal else "NO"))
        ratio = ""
        if bare and bare in medians:
            ratio = f"{cpu / medians[bare][1]:.2f}x"
        extra = ", ".join(f"{k}={v:g}" for k, v in counters.get(name, {}).items())
        print(f"| {name} | {fmt(wall)} | {fmt(cpu)} | {'< ' + fmt(goal) if goal else ''} | {met} | {ratio} | {extra} |")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "bench.json")
