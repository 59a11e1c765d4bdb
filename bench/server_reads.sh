# The calendar, list and report benchmarks with the base read from a PostgreSQL server, over its
# Unix socket and over loopback TCP, beside the same benchmarks on the file, in one run; the bare
# SQLite statements of each run stay on the file as the floor. The server is a private one
# (scripts/pgserver.sh: fsync off, as for the tests), and the copy of the ten-year base onto it is
# timed by the benchmark's own set-up.
# usage: server_reads.sh ZARO-BENCH OUT.md [FILTER]
set -euo pipefail
bench=$1 out=$2
filter=${3:-'BM_Day_SelectionAndLayout|BM_Day_WholeContent|BM_Week_SelectionAndLayout|BM_MonthJobList/|BM_MonthJobList_WholeJob/|BM_LeafTaskList/|BM_YearJobList/0|BM_Summary|BM_JobReportXlsx_Year/|BM_CalendarExport_Month'}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/pgserver.sh"
start_pg_server
trap stop_pg_server EXIT
work=$(mktemp -d)
psql_run() { "$pg_bin/psql" -q -v ON_ERROR_STOP=1 "$ZARO_TEST_PG" -c "$1"; }
psql_run "create database bench_socket"
psql_run "create database bench_tcp"
socket_address=${ZARO_TEST_PG_SOCKET/\/postgres\?/\/bench_socket?}
tcp_address=${ZARO_TEST_PG%/postgres}/bench_tcp
run() {
  local name=$1 server=$2
  ZARO_BENCH_SERVER=$server "$bench" --benchmark_filter="$filter" --benchmark_format=json \
    --benchmark_out="$work/$name.json" --benchmark_out_format=json > /dev/null 2> "$work/$name.log" || {
    cat "$work/$name.log" >&2
    return 1
  }
  grep -h "copied" "$work/$name.log" >&2 || true
}
run file ""
run socket "$socket_address"
run tcp "$tcp_address"
python3 - "$work" "$out" << 'PY'
import json, sys
work, out = sys.argv[1], sys.argv[2]
runs = {}
for name in ("file", "socket", "tcp"):
    data = json.load(open(f"{work}/{name}.json"))
    runs[name] = {b["run_name"]: (b["real_time"], b["time_unit"]) for b in data["benchmarks"]
                  if b.get("aggregate_name") == "median" or b.get("run_type") == "iteration" and "aggregate_name" not in b}
lines = ["| benchmark | file | server, Unix socket | ratio | server, TCP | ratio |", "|---|---:|---:|---:|---:|---:|"]
for bench, (t, unit) in runs["file"].items():
    s = runs["socket"].get(bench, (float("nan"), unit))[0]
    c = runs["tcp"].get(bench, (float("nan"), unit))[0]
    lines.append(f"| {bench} | {t:.2f} {unit} | {s:.2f} {unit} | {s / t:.2f}× | {c:.2f} {unit} | {c / t:.2f}× |")
open(out, "w").write("\n".join(lines) + "\n")
print("\n".join(lines))
PY
rm -rf "$work"
