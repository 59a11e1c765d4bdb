// zaro-bench-cli: the command line measured as whole processes (posix_spawn, wait4) on a generated
// base ending today: median wall time, CPU time and peak memory of each command, next to the floors
// of any such program. Prints a Markdown table.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "LargeBaseGenerator.h"
#include "storage/DayCount.h"

#ifndef ZARO_BENCH_DATA_DIR
// Without a build-time setting, generated bases go to the current directory.
#define ZARO_BENCH_DATA_DIR "."
#endif

namespace {

// Printed on an unknown option, on an option that lacks its value, or on a bad value; main then
// returns 2.
const char kUsage[] =
    "usage: zaro-bench-cli --zaro PATH [--floors DIR] [--scale F] [--runs N] [--interleave] [--data DIR]\n"
    "                      [--out FILE]\n"
    "  --floors DIR  where zaro-floor-sqlite, zaro-floor-qcore and zaro-floor-qtsql lie\n"
    "  --scale F     size of the generated base (1 = ten years, 100,000 jobs)\n"
    "  --runs N      timed runs of each command (default 30; at least 5, fewer once a command\n"
    "                has taken 10 s)\n"
    "  --interleave  runs in rounds over all commands instead of each command's back to back;\n"
    "                ratios are then the median of each round's ratio\n"
    "  --out FILE    also write the table there\n";

// A command's time divided by another's: round by round when the commands ran in rounds.
struct TRatio {
    // Index into both cases and figures; -1 until set.
    int Against = -1;  // index of the other case
    QString Name;      // what the other case is, as the table says it
    // When above 0, a ratio at or below it adds "yes" to the met column, and a ratio above it adds
    // "**NO**".
    double Goal = 0;   // 0: no goal
};

struct TCase {
    QString What;
    QStringList Program;  // the executable and its arguments
    QString Shown;        // the command as the table shows it
    // A median wall time at or below this counts as met. GoalMb is checked only when GoalMs is
    // above 0.
    double GoalMs = 0;    // 0: no goal
    double GoalMb = 0;
    QList<TRatio> Ratios;
};

struct TFigures {
    // Set by the check run's exit status. Any later failed run or a failed peak run clears it.
    bool Ok = false;
    QString Error;
    int Runs = 0;
    // Filled only for cases still Ok with at least one timed run; otherwise they stay 0.
    double MedianMs = 0, MinMs = 0, MaxMs = 0, CpuMs = 0;
    double PeakMb = 0;
    qint64 OutputBytes = 0;
    // Kept in run order so RatioOf can pair the k-th run of one case with the k-th run of another.
    std::vector<double> Wall;  // every timed run, in order
};

struct TRun {
    // -1 when the spawn or the wait failed.
    int Status = -1;
    double WallMs = 0, CpuMs = 0;
};

// Runs the program once with standard output going to outFd; standard error goes to errPath. The
// child's reported peak memory starts from this process's resident size (Linux carries the size of
// the process calling exec over into the child's peak), so peaks come from runs through the small
// zaro-bench-exec instead.
TRun RunOnce(const QStringList& program, int outFd, const QByteArray& errPath) {
    // The encoded arguments live in storage so the char pointers in argv stay valid through the
    // spawn. The terminating nullptr is required by posix_spawn.
    std::vector<QByteArray> storage;
    for (const QString& arg : program) storage.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    // Standard error is reopened and truncated on every run, so the file holds only the latest
    // run's errors.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    TRun run;
    // Taken before the spawn, so wall time includes creating the process and exec.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path. main makes zaro absolute, and
    // findExecutable gives a full path.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.WallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // User plus system time. Example: utime 0 s 12000 µs and stime 0 s 3000 µs give 15000 / 1e3 =
    // 15 ms.
    run.CpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // A child killed by a signal reports 128 plus the signal number, the way shells do, so SIGKILL
    // (9) gives 137.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Sorts a copy. Example: {30, 10, 20, 40} sorts to 10, 20, 30, 40, and the median is (20 + 30) / 2
// = 25. An empty set gives 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Round by round when both ran as often (in rounds), else the ratio of the medians.
double RatioOf(const TFigures& a, const TFigures& b, bool rounds) {
    // Runs are paired only when both cases ran equally often. A case cut short after 10 s has
    // fewer runs and falls back to the ratio of medians.
    if (rounds && a.Wall.size() == b.Wall.size() && !a.Wall.empty()) {
        std::vector<double> ratios;
        // Example: a {12, 14, 13} against b {10, 10, 12} gives 1.2, 1.4 and about 1.08, whose
        // median is 1.2.
        for (size_t k = 0; k < a.Wall.size(); ++k) ratios.push_back(a.Wall[k] / b.Wall[k]);
        return Median(ratios);
    }
    // Gives 0 when the other case has no median.
    return b.MedianMs > 0 ? a.MedianMs / b.MedianMs : 0;
}

// Set in main before MeasureAll; the peak measurements put it in front of each command.
QString gTrampoline;  // zaro-bench-exec

// Each command is checked once, then timed: its runs back to back after one more warm-up run, as
// hyperfine does, or with interleave, in rounds over all commands, so that a change of the
// machine's load touches every command alike (each run then starts with caches others filled).
std::vector<TFigures> MeasureAll(const std::vector<TCase>& cases, int runs, bool interleave, const QString& scratch) {
    std::vector<TFigures> figures(cases.size());
    const QByteArray errPath = QFile::encodeName(scratch + QStringLiteral("/stderr.txt"));
    const QString outPath = scratch + QStringLiteral("/stdout.txt");
    // Timed runs send their output here, so writing to a file does not add to their time.
    const int devNull = open("/dev/null", O_WRONLY);
    for (size_t i = 0; i < cases.size(); ++i) {
        // One run into a file: it checks the exit status, counts the output and warms the caches.
        std::fprintf(stderr, "%s\n", qPrintable(cases[i].Shown));
        // Only the check run writes its output to a file, which is truncated for each case, so
        // OutputBytes can be measured.
        const int outFd = open(QFile::encodeName(outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const TRun check = RunOnce(cases[i].Program, outFd, errPath);
        close(outFd);
        figures[i].OutputBytes = QFileInfo(outPath).size();
        figures[i].Ok = check.Status == 0;
        if (!figures[i].Ok) {
            QFile err(QString::fromLocal8Bit(errPath));
            err.open(QIODevice::ReadOnly);
            // The message joins the exit status and the trimmed standard error of the check run.
            figures[i].Error =
                QStringLiteral("exit %1: %2").arg(check.Status).arg(QString::fromUtf8(err.readAll()).trimmed());
        }
    }
    std::vector<std::vector<double>> wall(cases.size()), cpu(cases.size());
    std::vector<double> spent(cases.size());
    auto timedRun = [&](size_t i, int round) {
        // A slow command stops after 5 runs once it has taken 10 s.
        if (!figures[i].Ok || (round >= 5 && spent[i] > 10000)) return;
        const TRun run = RunOnce(cases[i].Program, devNull, errPath);
        // Marks the case failed and shows the round counting from 1. Every later call for this
        // case then returns at once.
        if (run.Status != 0) {
            figures[i].Ok = false;
            figures[i].Error = QStringLiteral("exit %1 on run %2").arg(run.Status).arg(round + 1);
            return;
        }
        wall[i].push_back(run.WallMs);
        cpu[i].push_back(run.CpuMs);
        spent[i] += run.WallMs;
    };
    if (interleave) {
        // Round-major order: in each round every case runs once before any case runs again.
        for (int round = 0; round < runs; ++round)
            for (size_t i = 0; i < cases.size(); ++i) timedRun(i, round);
    } else {
        for (size_t i = 0; i < cases.size(); ++i) {
            // Back-to-back mode adds one untimed warm-up run just before each case's series.
            if (figures[i].Ok) RunOnce(cases[i].Program, devNull, errPath);
            for (int round = 0; round < runs; ++round) timedRun(i, round);
        }
    }
    // Peak memory: a few runs through zaro-bench-exec.
    const QString rssPath = scratch + QStringLiteral("/rss.txt");
    for (size_t i = 0; i < cases.size(); ++i) {
        TFigures& f = figures[i];
        long peak = 0;
        // Up to three runs through the trampoline, which is given the file it writes the reading
        // to. The largest reading is kept.
        for (int k = 0; k < 3 && f.Ok; ++k) {
            const TRun run = RunOnce(QStringList{gTrampoline, rssPath} + cases[i].Program, devNull, errPath);
            QFile rss(rssPath);
            // A non-zero exit or an unreadable reading file marks the whole case failed.
            if (run.Status != 0 || !rss.open(QIODevice::ReadOnly)) {
                f.Ok = false;
                f.Error = QStringLiteral("exit %1 through %2").arg(run.Status).arg(gTrampoline);
                break;
            }
            // A reading that does not parse counts as 0.
            peak = std::max(peak, rss.readAll().trimmed().toLong());
        }
        // Failed cases and cases with no timed run keep all their figures at 0.
        if (!f.Ok || wall[i].empty()) continue;
        f.Runs = static_cast<int>(wall[i].size());
        f.Wall = wall[i];
        f.MedianMs = Median(wall[i]);
        f.MinMs = *std::min_element(wall[i].begin(), wall[i].end());
        f.MaxMs = *std::max_element(wall[i].begin(), wall[i].end());
        f.CpuMs = Median(cpu[i]);
        f.PeakMb = peak / 1024.0;
    }
    close(devNull);
    return figures;
}

// The dates the commands ask for, read from the base.
struct TDates {
    // Day counts, as DaysToDate and DateToDays convert them.
    TDateTime Today = 0, BusyDay = 0, MonthFrom = 0, MonthTo = 0, YearFrom = 0, First = 0;
};

bool ReadDates(const QString& path, TDates& d, QString& error) {
    sqlite3* db = nullptr;
    // Opens the base read-only. If the open fails, the handle may still need closing, which
    // happens after its message is read.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    // Gives 0 when the statement does not prepare, returns no row, or yields NULL.
    auto value = [&](const QByteArray& sql) {
        sqlite3_stmt* stmt = nullptr;
        double result = 0;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_column_double(stmt, 0);
        sqlite3_finalize(stmt);
        return result;
    };
    // Today is the series horizon stored in Config, cut to whole days by DateOf.
    d.Today = DateOf(value("select NumericConfig from Config where codestring='datesequence'"));
    // BusyDay is the date with the most jobs among the 35 days before Today, ending yesterday. A
    // tie goes to the earliest date.
    d.BusyDay = value(QByteArray("select JobDate from Job where JobDate between ") + QByteArray::number(d.Today - 35) +
                      " and " + QByteArray::number(d.Today - 1) +
                      " group by JobDate order by count(*) desc, JobDate limit 1");
    d.First = DateOf(value("select min(JobDate) from Job"));
    sqlite3_close(db);
    // A base without a horizon or without recent jobs leaves one of these at 0 and is rejected.
    if (d.Today <= 0 || d.BusyDay <= 0) {
        error = QStringLiteral("the base has no series horizon or no jobs");
        return false;
    }
    // The previous calendar month, and the twelve months ending with it.
    const QDate today = DaysToDate(d.Today);
    // Example: today 2024-03-15 gives MonthFrom 2024-02-01 and MonthTo 2024-03-01 minus one, i.e.
    // 2024-02-29. YearFrom is then 2023-03-01.
    const QDate monthFrom = QDate(today.year(), today.month(), 1).addMonths(-1);
    d.MonthFrom = DateToDays(monthFrom);
    d.MonthTo = DateToDays(monthFrom.addMonths(1)) - 1;
    d.YearFrom = DateToDays(monthFrom.addMonths(-11));
    return true;
}

// Example: 42.37 shows as "42.4 ms" and 153.6 as "154 ms".
QString Ms(double ms) { return ms < 100 ? QString::number(ms, 'f', 1) + QStringLiteral(" ms") : QString::number(ms, 'f', 0) + QStringLiteral(" ms"); }

// Example: 5000 shows as "5000 B", 50000 as "48 KB" (integer division), and 20000000 as "19.1 MB".
QString Size(qint64 bytes) {
    if (bytes < 10 * 1024) return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 10 * 1024 * 1024) return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 MB").arg(QString::number(bytes / 1048576.0, 'f', 1));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program name.
    QStringList args = app.arguments().mid(1);
    QString zaro, floors, dataDir = QStringLiteral(ZARO_BENCH_DATA_DIR), outFile;
    double scale = 1;
    int runs = 30;
    bool interleave = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that needs a value but comes last fails this check and ends in the usage
        // message.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--zaro") && hasValue) zaro = args[++i];
        else if (a == QLatin1String("--floors") && hasValue) floors = args[++i];
        else if (a == QLatin1String("--data") && hasValue) dataDir = args[++i];
        else if (a == QLatin1String("--out") && hasValue) outFile = args[++i];
        else if (a == QLatin1String("--scale") && hasValue) scale = args[++i].toDouble();
        else if (a == QLatin1String("--runs") && hasValue) runs = args[++i].toInt();
        else if (a == QLatin1String("--interleave")) interleave = true;
        else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    // A --scale that is not a number parses as 0 and is rejected here, as is --runs below 1.
    if (zaro.isEmpty() || scale <= 0 || runs < 1) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    zaro = QFileInfo(zaro).absoluteFilePath();
    // The trampoline must sit beside this executable.
    gTrampoline = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zaro-bench-exec"));
    if (!QFileInfo(gTrampoline).isExecutable()) {
        std::fprintf(stderr, "%s is missing\n", qPrintable(gTrampoline));
        return 1;
    }

    // A base ending today, since the commands follow the system clock; one per day and size.
    QDir().mkpath(dataDir);
    // The file name includes today's date and the scale, so a base is generated once per day and
    // size and reused from dataDir after that.
    const QString pristine = QDir(dataDir).filePath(QStringLiteral("cli-%1-").arg(QDate::currentDate().toString(Qt::ISODate)) +
                                                    LargeBaseFileName(1, scale));
    if (!QFile::exists(pristine)) {
        TLargeBaseSummary summary;
        QString error;
        if (!GenerateLargeBase(pristine, LargeBaseOptionsAtScale(scale), &summary, error)) {
            std::fprintf(stderr, "cannot generate %s: %s\n", qPrintable(pristine), qPrintable(error));
            return 1;
        }
        std::fprintf(stderr, "generated %s: %d jobs in %.1f s\n", qPrintable(pristine), summary.Jobs, summary.Seconds);
    }
    // The scratch directory, with the copied base and the home folder, is removed when main
    // returns.
    QTemporaryDir scratch;
    const QString base = scratch.filePath(QStringLiteral("base.zaro"));
    const QString home = scratch.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    // The commands run on a copy, so the pristine base is never written to.
    if (!QFile::copy(pristine, base)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(pristine));
        return 1;
    }
    // Owner read and write are set so the commands can write to the copy whatever the pristine
    // file's permissions were.
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
    TDates d;
    QString error;
    if (!ReadDates(base, d, error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(base), qPrintable(error));
        return 1;
    }

    std::vector<TCase> cases;
    // -1 when that case was not added; ratios against it are added only when it is 0 or above.
    int sqliteShell = -1, qtSqlFloor = -1, shellMonth = -1;
    // The sqlite3 shell cases are added only when the shell is found.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const QString readOne = QStringLiteral("select NumericConfig from Config where codestring='datesequence'");
    if (!shell.isEmpty()) {
        sqliteShell = int(cases.size());
        cases.push_back({QStringLiteral("floor: the sqlite3 shell, one statement"), {shell, base, readOne},
                         QStringLiteral("sqlite3 BASE \"%1\"").arg(readOne), 0, 0, {}});
    }
    if (!floors.isEmpty()) {
        const struct {
            const char *Name, *What;
        } floorPrograms[] = {{"zaro-floor-sqlite", "floor: C program, SQLite, one statement"},
                             {"zaro-floor-qcore", "floor: the same with QCoreApplication"},
                             {"zaro-floor-qtsql", "floor: the same through Qt SQL's QSQLITE driver"}};
        for (const auto& p : floorPrograms)
            cases.push_back({QString::fromUtf8(p.What), {QDir(floors).filePath(QString::fromLatin1(p.Name)), base},
                             QString::fromLatin1(p.Name) + QStringLiteral(" BASE"), 0, 0, {}});
        // The last of the three floors pushed is the Qt SQL one.
        qtSqlFloor = int(cases.size()) - 1;
    }
    const QString today = FormatIsoDate(d.Today), busy = FormatIsoDate(d.BusyDay);
    const QString monthFrom = FormatIsoDate(d.MonthFrom), monthTo = FormatIsoDate(d.MonthTo);
    const QString yearFrom = FormatIsoDate(d.YearFrom), first = FormatIsoDate(d.First);
    if (!shell.isEmpty()) {
        // The month's rows as `zaro jobs` reads them, written as JSON by the shell.
        const QString monthRows =
            QStringLiteral("select Job.IDJob, Job.JobDate, Job.PlanJob, Job.TimePlanStart, Job.TimePlanStartisPlan, "
                           "Job.TimePlanExecution, Job.TimeFactExecution, Job.Completed, Job.FIDTask, Task.NameTask, "
                           "Customer.NameCustomer, Project.NameProject from Job left join Task on Job.FIDTask=Task.IDTask "
                           "left join Customer on Job.FidCustomer=Customer.IDCustomer left join Project on "
                           "Job.FidProject=Project.IDProject where Job.JobDate between %1 and %2 "
                           "order by Job.JobDate, Job.TimePlanStart, Job.IDJob")
                .arg(qint64(d.MonthFrom))
                .arg(qint64(d.MonthTo));
        shellMonth = int(cases.size());
        cases.push_back({QStringLiteral("the month's rows through the sqlite3 shell as JSON"),
                         {shell, QStringLiteral("-json"), base, monthRows},
                         QStringLiteral("sqlite3 -json BASE \"select … the month's jobs …\""), 0, 0, {}});
    }
    // Every zaro command gets the scratch home and base. When the Qt SQL floor exists, it also
    // gets a ratio against that floor with no goal.
    auto command = [&](const QString& what, const QStringList& words, double goalMs, double goalMb = 0) {
        cases.push_back({what, QStringList{zaro, QStringLiteral("--home"), home, QStringLiteral("--base"), base} + words,
                         QStringLiteral("zaro ") + words.join(QLatin1Char(' ')), goalMs, goalMb, {}});
        if (qtSqlFloor >= 0) cases.back().Ratios << TRatio{qtSqlFloor, QStringLiteral("Qt SQL floor")};
    };
    const QString from = QStringLiteral("--from"), to = QStringLiteral("--to");
    command(QStringLiteral("start-up"), {QStringLiteral("base"), QStringLiteral("path")}, 12);
    // Ratios.last() is the Qt SQL ratio that command just added, so only start-up gets the 1.15
    // goal.
    if (qtSqlFloor >= 0) cases.back().Ratios.last().Goal = 1.15;
    if (sqliteShell >= 0) cases.back().Ratios << TRatio{sqliteShell, QStringLiteral("sqlite3 shell")};
    command(QStringLiteral("one day"), {QStringLiteral("day"), busy, QStringLiteral("--json")}, 15);
    command(QStringLiteral("a month as JSON"), {QStringLiteral("jobs"), from, monthFrom, to, monthTo, QStringLiteral("--json")}, 20);
    // A month as JSON is compared with the shell's own JSON output of the same rows, with a 1.5
    // goal.
    if (shellMonth >= 0) cases.back().Ratios << TRatio{shellMonth, QStringLiteral("sqlite3 -json"), 1.5};
    command(QStringLiteral("a year as JSON"), {QStringLiteral("jobs"), from, yearFrom, to, monthTo, QStringLiteral("--json")}, 80);
    command(QStringLiteral("the whole base as JSON"), {QStringLiteral("jobs"), from, first, to, today, QStringLiteral("--json")}, 600, 40);
    // A goal of 0 leaves the goal and met columns empty unless a ratio has a goal.
    command(QStringLiteral("the whole base as CSV"), {QStringLiteral("jobs"), from, first, to, today, QStringLiteral("--csv")}, 0);
    command(QStringLiteral("leaf tasks as JSON"), {QStringLiteral("tasks"), QStringLiteral("--leaves"), QStringLiteral("--json")}, 0);

    QStringList table;
    table << QStringLiteral("| what | command | median wall | min–max | CPU | peak RSS | output | goal | ratios | met |")
          << QStringLiteral("|---|---|---|---|---|---|---|---|---|---|");
    const std::vector<TFigures> figures = MeasureAll(cases, runs, interleave, scratch.path());
    for (size_t i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        const TFigures& f = figures[i];
        if (!f.Ok) {
            // A failed case shows only its name, its command and the reason.
            table << QStringLiteral("| %1 | `%2` | — | | | | | | | failed: %3 |").arg(c.What, c.Shown, f.Error);
            continue;
        }
        QString goal, met;
        if (c.GoalMs > 0) {
            goal = QStringLiteral("≤ ") + Ms(c.GoalMs);
            bool ok = f.MedianMs <= c.GoalMs;
            if (c.GoalMb > 0) {
                goal += QStringLiteral(", ≤ %1 MB").arg(c.GoalMb);
                ok = ok && f.PeakMb <= c.GoalMb;
            }
            met = ok ? QStringLiteral("yes") : QStringLiteral("**NO**");
        }
        QStringList ratios;
        for (const TRatio& r : c.Ratios) {
            // A ratio against a failed case is left out.
            if (!figures[size_t(r.Against)].Ok) continue;
            const double ratio = RatioOf(f, figures[size_t(r.Against)], interleave);
            QString text = QStringLiteral("%1× %2").arg(QString::number(ratio, 'f', 2), r.Name);
            if (r.Goal > 0) {
                text += QStringLiteral(" (≤ %1×)").arg(r.Goal);
                const QString verdict = ratio <= r.Goal ? QStringLiteral("yes") : QStringLiteral("**NO**");
                // Verdicts add up in order. Example: a missed time goal then a met ratio goal give
                // "**NO**, yes".
                met = met.isEmpty() ? verdict : met + QStringLiteral(", ") + verdict;
            }
            ratios << text;
        }
        // Two arg calls, because the many-argument QString::arg takes at most nine strings.
        table << QStringLiteral("| %1 | `%2` | %3 | %4–%5 | %6 | %7 MB | %8 | %9 | %10 | %11 |")
                     .arg(c.What, c.Shown, Ms(f.MedianMs), QString::number(f.MinMs, 'f', 1), QString::number(f.MaxMs, 'f', 1),
                          Ms(f.CpuMs), QString::number(f.PeakMb, 'f', 1), Size(f.OutputBytes), goal)
                     .arg(ratios.join(QStringLiteral("; ")), met);
    }
    double load[3] = {0, 0, 0};
    // Read after all measurements, so it shows the load at the end of the run.
    getloadavg(load, 3);
    table << QString()
          << QStringLiteral("Base: %1 (scale %2, today %3); runs per command: up to %4%5; load average at the end %6.")
                 .arg(QFileInfo(pristine).fileName(), QString::number(scale), today)
                 .arg(runs)
                 .arg(interleave ? QStringLiteral(", in rounds over all commands") : QStringLiteral(", back to back"))
                 .arg(QString::number(load[0], 'f', 1));
    const QByteArray text = table.join(QLatin1Char('\n')).toUtf8() + '\n';
    std::fwrite(text.constData(), 1, text.size(), stdout);
    if (!outFile.isEmpty()) {
        QFile out(outFile);
        // A failed --out write returns 1 even though the table was already printed.
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(outFile));
            return 1;
        }
    }
    return 0;
}
