#!/usr/bin/env python3
"""The window's start as whole processes, next to a bare Qt Widgets program showing one label.

Runs in the X session of DISPLAY (scripts/xsession.sh: Xvfb, openbox, trayer). Each round starts,
one after the other, the floor program, the window on a copy of the base, and the window started to
the tray (--minimized); the order is the same in every round, so a change in the machine's load
touches them all alike, and each ratio is taken within its round.

For every start:
- first window: from the start of the process until it reports, with ZARO_MARK_FIRST_WINDOW set,
  that its first window (the main window, or the tray icon of a start to the tray) was shown and
  painted;
- settled: until its CPU time stops growing (no tick for SETTLE_MS), i.e. the start-up's work done;
- peak memory: the process's VmHWM once settled.
Then the process is ended (SIGTERM).

With --before OTHER-GUI (an earlier build of zaro-gui) each round also starts that one, both ways,
so a change is measured against the same floor starts.

usage: window_startup.py --gui ZARO-GUI --floor ZARO-FLOOR-WINDOW --base BASE [--before OTHER-GUI]
                         [--rounds N] [--out FILE]
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SETTLE_MS = 300
TIMEOUT_S = 30
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def run_once(argv, env):
    """Returns (first_s, settled_s, cpu_s, peak_kb) or (None, reason)."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    try:
        first = None
        buffer = b""
        while first is None:
            left = TIMEOUT_S - (time.monotonic() - start)
            if left <= 0:
                return None, "no first window within %d s" % TIMEOUT_S
            ready, _, _ = select.select([proc.stderr], [], [], left)
            if not ready:
                continue
            chunk = os.read(proc.stderr.fileno(), 65536)
            if not chunk:
                proc.wait()
                if proc.returncode == 2:
                    return None, "the program rejects the option (exit 2, usage)"
                # The program's last words, on one line of the table.
                said = [line for line in buffer.decode(errors="replace").splitlines() if line.strip()]
                return None, "exit %s: %s" % (proc.returncode, " ".join(said[-1:]).replace("|", "/")[:120])
            buffer += chunk
            if b"first window\n" in buffer:
                first = time.monotonic() - start
        # Settled: the CPU time has not grown for SETTLE_MS.
        last_cpu = cpu_seconds(proc.pid)
        last_change = time.monotonic()
        while time.monotonic() - last_change < SETTLE_MS / 1000:
            time.sleep(0.005)
            # Keep the pipe drained, so the program never waits on its standard error.
            while select.select([proc.stderr], [], [], 0)[0] and os.read(proc.stderr.fileno(), 65536):
                pass
            now_cpu = cpu_seconds(proc.pid)
            if now_cpu != last_cpu:
                last_cpu, last_change = now_cpu, time.monotonic()
            if time.monotonic() - start > TIMEOUT_S:
                break
        settled = max(first, last_change - start)
        return (first, settled, last_cpu, peak_kb(proc.pid)), None
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        proc.stderr.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gui", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--base", required=True)
    parser.add_argument("--before")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--out")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("DISPLAY is not set: run inside an X session (scripts/xsession.sh)")

    scratch = tempfile.mkdtemp(prefix="zaro-window-bench-")
    try:
        base = os.path.join(scratch, "base.zaro")
        shutil.copyfile(args.base, base)
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        env = dict(os.environ, ZARO_MARK_FIRST_WINDOW="1", QT_QPA_PLATFORM="xcb", ZARO_NEW_VERSION_URL="")
        window = [args.gui, "--home", home, "--base", base, "--no-splash"]
        cases = [("floor: bare Qt Widgets window, one label", [args.floor])]
        if args.before:
            earlier = [args.before] + window[1:]
            cases += [("before: the window", earlier), ("before: a start to the tray", earlier + ["--minimized"])]
        cases += [
            ("the window (`zaro-gui --base BASE --no-splash`)", window),
            ("a start to the tray (`... --minimized`)", window + ["--minimized"]),
        ]
        results = {name: [] for name, _ in cases}
        notes = {}
        # One unmeasured start of each warms the caches and makes the base's first-start changes.
        for name, argv in cases:
            _, reason = run_once(argv, env)
            if reason:
                notes[name] = reason
        for round_no in range(args.rounds):
            for name, argv in cases:
                if name in notes:
                    continue
                figures, reason = run_once(argv, env)
                if reason:
                    notes[name] = "round %d: %s" % (round_no + 1, reason)
                    results[name] = []
                    continue
                results[name].append(figures)
            print("round %d of %d" % (round_no + 1, args.rounds), file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    floor_name = cases[0][0]
    floor = results[floor_name]

    def med(values):
        return statistics.median(values) if values else float("nan")

    lines = ["| what | first window | settled (CPU idle) | CPU | peak RSS | first / floor | settled / floor "
             "| peak / floor | runs |",
             "|---|---|---|---|---|---|---|---|---|"]
    for name, _ in cases:
        rows = results[name]
        if not rows:
            lines.append("| %s | — | | | | | | | skipped: %s |" % (name, notes.get(name, "no runs")))
            continue
        cells = [name, "%.0f ms" % (1000 * med([r[0] for r in rows])), "%.0f ms" % (1000 * med([r[1] for r in rows])),
                 "%.0f ms" % (1000 * med([r[2] for r in rows])), "%.1f MB" % (med([r[3] for r in rows]) / 1024)]
        if name == floor_name or len(rows) != len(floor):
            cells += ["", "", ""]
        else:
            # Ratios round by round, against the floor's start of the same round.
            cells += ["%.2f×" % med([r[k] / f[k] for r, f in zip(rows, floor)]) for k in (0, 1, 3)]
        cells.append(str(len(rows)))
        lines.append("| " + " | ".join(cells) + " |")
    load = os.getloadavg()
    lines += ["", "Rounds: %d, in each the %d starts one after the other; medians; load average at the end "
              "%.1f." % (args.rounds, len(cases), load[0])]
    text = "\n".join(lines) + "\n"
    sys.stdout.write(text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
