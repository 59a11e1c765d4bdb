#!/usr/bin/env python3
"""Two builds of `zaro` side by side, as whole processes, round after round against the floors.

Each round runs the Qt SQL floor, `sqlite3 -json` over the month's rows, and `base path`, `day` and
the month's `jobs --json` of both builds, one after the other; every ratio is taken within its
round (so a change of the machine's load touches both sides alike), then the median is given.

usage: cli_ab.py BASE BEFORE-ZARO AFTER-ZARO FLOORS-DIR DAY MONTH-FIRST MONTH-LAST [ROUNDS]
       (dates as YYYY-MM-DD; BASE as made by zaro-bench-cli, e.g. build-bench/bench/data/cli-…)
"""
import datetime
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def serial(iso):
    return (datetime.date.fromisoformat(iso) - datetime.date(1899, 12, 30)).days


def run(argv):
    start = time.monotonic()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        sys.exit("failed (%d): %s" % (status, " ".join(argv)))
    return time.monotonic() - start, usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) < 8:
        sys.exit(__doc__)
    base, before, after, floors, day, first, last = sys.argv[1:8]
    rounds = int(sys.argv[8]) if len(sys.argv) > 8 else 30
    home = tempfile.mkdtemp(prefix="zaro-cli-ab-")
    # The month's rows as `zaro jobs` reads them (the statement of zaro-bench-cli).
    month = ("select Job.IDJob, Job.JobDate, Job.PlanJob, Job.TimePlanStart, Job.TimePlanStartisPlan, "
             "Job.TimePlanExecution, Job.TimeFactExecution, Job.Completed, Job.FIDTask, Task.NameTask, "
             "Customer.NameCustomer, Project.NameProject from Job left join Task on Job.FIDTask=Task.IDTask "
             "left join Customer on Job.FidCustomer=Customer.IDCustomer left join Project on "
             "Job.FidProject=Project.IDProject where Job.JobDate between %d and %d "
             "order by Job.JobDate, Job.TimePlanStart, Job.IDJob" % (serial(first), serial(last)))
    commands = {"base path": ["base", "path"], "day": ["day", day, "--json"],
                "month": ["jobs", "--from", first, "--to", last, "--json"]}
    cases = {"Qt SQL floor": [os.path.join(floors, "zaro-floor-qtsql"), base],
             "sqlite3 -json": ["sqlite3", "-json", base, month]}
    for name, words in commands.items():
        for side, program in (("before", before), ("after", after)):
            cases["%s %s" % (side, name)] = [program, "--home", home, "--base", base] + words
    try:
        results = {name: [] for name in cases}
        for argv in cases.values():
            run(argv)
        for _ in range(rounds):
            for name, argv in cases.items():
                results[name].append(run(argv))
    finally:
        shutil.rmtree(home, ignore_errors=True)

    def ratio(a, b, k):
        return statistics.median(x[k] / y[k] for x, y in zip(results[a], results[b]))

    print("| what | median wall | median CPU |\n|---|---|---|")
    for name in cases:
        print("| %s | %.1f ms | %.1f ms |" % (name, *(1000 * statistics.median(r[k] for r in results[name]) for k in (0, 1))))
    print("\n| ratio, wall (CPU) | before | after |\n|---|---|---|")
    for name, floor in (("base path", "Qt SQL floor"), ("day", "Qt SQL floor"), ("month", "sqlite3 -json")):
        cells = ["%.2f× (%.2f×)" % (ratio("%s %s" % (side, name), floor, 0), ratio("%s %s" % (side, name), floor, 1))
                 for side in ("before", "after")]
        print("| %s / %s | %s | %s |" % (name, floor, *cells))
    print("\nRounds: %d; load average at the end %.1f." % (rounds, os.getloadavg()[0]))


if __name__ == "__main__":
    main()
