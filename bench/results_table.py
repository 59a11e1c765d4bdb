#!/usr/bin/env python3
"""Turns the JSON of `zaro-bench --benchmark_format=json` into the Markdown table of RESULTS.md.

results_table.py bench.json             the table of one run
results_table.py --scaling A.json ...   one column per run on a base of another size (--scale=F)
"""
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
    ("BM_LoadDueReminders", 2, None),
    ("BM_LoadDueReminders_StaleBase", None, None),
    ("BM_EventAnnouncements", 2, "BM_EventAnnouncements_BareSQL"),
    ("BM_EventCountsText", 2, None),
    ("BM_Day_BareSQL", None, None),
    ("BM_Week_BareSQL", None, None),
    ("BM_MonthJobList_BareSQL", None, None),
    ("BM_MonthJobList_WholeJob_BareSQL", None, None),
    ("BM_LeafTaskList_BareSQL", None, None),
    ("BM_CountTaskDeadlines_BareSQL", None, None),
    ("BM_EventAnnouncements_BareSQL", None, None),
]

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def fmt(ms):
    return f"{ms * 1000:.0f} µs" if ms < 1 else (f"{ms:.1f} ms" if ms < 1000 else f"{ms / 1000:.2f} s")


def read(path):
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
    return data.get("context", {}), medians, counters, errors


# benchmark -> (what the scaling table calls it, its bare-SQL twin)
SCALING_ROWS = [
    ("BM_MonthJobList", "month's job list with its lookups", "BM_MonthJobList_BareSQL"),
    ("BM_LeafTaskList", "leaf task list", "BM_LeafTaskList_BareSQL"),
    ("BM_Week_SelectionAndLayout", "week: 7 columns", "BM_Week_BareSQL"),
]


def scaling(paths):
    runs = [read(p) for p in paths]
    runs.sort(key=lambda r: float(r[0].get("scale", 1)))
    print("| scale | " + " | ".join(f"×{r[0].get('scale', '?')}" for r in runs) + " |")
    print("|---|" + "---|" * len(runs))
    print("| base: jobs / tasks | " + " | ".join(
        f"{int(r[0].get('jobs', 0)):,} / {int(r[0].get('tasks', 0)):,}" for r in runs) + " |")
    for name, what, bare in SCALING_ROWS:
        cells = []
        for _, medians, counters, errors in runs:
            if name in errors:
                cells.append("skipped")
                continue
            if name not in medians:
                cells.append("—")
                continue
            cpu = medians[name][1]
            count = counters.get(name, {})
            size = count.get("rows", count.get("jobs"))
            cell = fmt(cpu) + (f" ({size:,.0f} rows)" if size is not None else "")
            if bare in medians:
                cell += f", bare {fmt(medians[bare][1])}"
            cells.append(cell)
        print(f"| {what} (CPU median) | " + " | ".join(cells) + " |")
    loads = ", ".join(f"{r[0].get('load_avg', [0])[0]:.1f}" for r in runs)
    print(f"\nLoad average at the start of each run: {loads}.")


def main(path):
    _, medians, counters, errors = read(path)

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
    if len(sys.argv) > 2 and sys.argv[1] == "--scaling":
        scaling(sys.argv[2:])
    else:
        main(sys.argv[1] if len(sys.argv) > 1 else "bench.json")
