// The day's copy of the ten-year base: TBaseBackup::Take (online copy, integrity check, sync and
// rename) against SQLite's own backup of the same file, measured in the same run, round by round;
// and how long the window's event loop stalls while its worker takes the copy, against a bare
// timer loop. Prints Markdown tables.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchBase.h"
#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "storage/BaseBackup.h"
#include "storage/Clock.h"
#include "storage/SqlFunctions.h"

namespace {

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Ms(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

void RemoveBase(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

// The floor in process: one sqlite3_backup of every page, as a bare C program would take it.
bool BareBackup(const QString& from, const QString& to) {
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    bool done = sqlite3_open_v2(QFile::encodeName(from).constData(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                sqlite3_open_v2(QFile::encodeName(to).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr) == SQLITE_OK;
    if (done) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        done = sqlite3_backup_finish(backup) == SQLITE_OK && done;
    }
    sqlite3_close(target);
    sqlite3_close(source);
    return done;
}

// The check a verified copy needs at the least: integrity_check over every page, in a bare program.
bool BareCheck(const QString& path) {
    sqlite3* db = nullptr;
    bool whole = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                 RegisterSqlFunctions(db);
    sqlite3_stmt* statement = nullptr;
    whole = whole && sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW &&
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok") == 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return whole;
}

// Intervals between the ticks of a 1 ms timer while running, until done says so or the time is up.
struct TStalls {
    double Seconds = 0;
    double Longest = 0;  // ms beyond the tick's own millisecond
    double P99 = 0;
    double Ticks = 0;
};

TStalls MeasureStalls(double maxSeconds, const std::function<bool()>& done) {
    std::vector<double> gaps;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QEventLoop loop;
    int count = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        gaps.push_back(double(now - last) / 1e6);
        last = now;
        // Whether the work is over is looked at every tenth tick, so that looking costs little.
        if ((++count % 10 == 0 && done && done()) || double(now) / 1e9 >= maxSeconds) loop.quit();
    });
    tick.start();
    loop.exec();
    TStalls stalls;
    stalls.Seconds = Ms(clock) / 1000;
    stalls.Ticks = double(gaps.size());
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        stalls.Longest = std::max(0.0, gaps.back() - 1);
        stalls.P99 = std::max(0.0, gaps[size_t(double(gaps.size() - 1) * 0.99)] - 1);
    }
    return stalls;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing goes online.
    qputenv("ZARO_NEW_VERSION_URL", "");
    QApplication app(argc, argv);
    TBenchBase::TakeScaleArgument(argc, argv);
    int rounds = 5;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--rounds=")) rounds = std::max(1, QByteArray(argv[i]).mid(9).toInt());
    if (!TBenchBase::Setup()) return 1;
    TBenchBase& b = TBenchBase::Get();
    const QString base = b.FreshCopy(QStringLiteral("backup.zaro"));
    const QString folder = QDir(b.WorkFolder).filePath(QStringLiteral("backup-copies"));
    QDir(folder).removeRecursively();
    const TBaseBackup backup(base, folder);
    const QString shellTarget = QDir(b.WorkFolder).filePath(QStringLiteral("shell-copy.zaro"));
    const QString bareTarget = QDir(b.WorkFolder).filePath(QStringLiteral("bare-copy.zaro"));
    const qint64 size = QFileInfo(base).size();
    // The shell is a floor only where it is installed (Debian's sqlite3 package).
    const QString shellProgram = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));

    // Round by round, so that a burst of load on the machine falls on all three alike.
    std::vector<double> take, verify, shell, bare, bareChecked, toShell, toBare, toBareChecked;
    for (int round = 0; round < rounds; ++round) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        const QString copy = backup.Take(DaysToDateTime(TClock::Now()), error);
        take.push_back(Ms(timer));
        if (copy.isEmpty()) {
            std::fprintf(stderr, "Take failed: %s\n", qPrintable(error));
            return 1;
        }
        timer.restart();
        if (!TBaseBackup::Verify(copy, error)) std::fprintf(stderr, "Verify failed: %s\n", qPrintable(error));
        verify.push_back(Ms(timer));
        RemoveBase(copy);

        if (!shellProgram.isEmpty()) {
            RemoveBase(shellTarget);
            timer.restart();
            const int status = QProcess::execute(shellProgram, {base, QStringLiteral(".backup '%1'").arg(shellTarget)});
            shell.push_back(Ms(timer));
            if (status != 0 || !QFileInfo::exists(shellTarget)) {
                std::fprintf(stderr, "the sqlite3 shell's .backup failed (%d)\n", status);
                return 1;
            }
            RemoveBase(shellTarget);
            toShell.push_back(take.back() / shell.back());
        }

        RemoveBase(bareTarget);
        timer.restart();
        if (!BareBackup(base, bareTarget)) {
            std::fprintf(stderr, "the bare sqlite3_backup failed\n");
            return 1;
        }
        bare.push_back(Ms(timer));
        RemoveBase(bareTarget);
        timer.restart();
        if (!BareBackup(base, bareTarget) || !BareCheck(bareTarget)) {
            std::fprintf(stderr, "the bare sqlite3_backup with its check failed\n");
            return 1;
        }
        bareChecked.push_back(Ms(timer));
        RemoveBase(bareTarget);
        toBareChecked.push_back(take.back() / bareChecked.back());
        toBare.push_back(take.back() / bare.back());
    }
    std::printf("## The copy of the base (%.1f MB, %d jobs), medians of %d rounds\n\n", double(size) / 1e6, b.JobCount,
                rounds);
    std::printf("| what | wall | ratio |\n|---|---:|---:|\n");
    if (!shell.empty())
        std::printf("| floor: `sqlite3 BASE \".backup COPY\"` (the shell, a process) | %.0f ms | |\n", Median(shell));
    std::printf("| floor: bare `sqlite3_backup` in process, one step | %.0f ms | |\n", Median(bare));
    std::printf("| floor: the same bare copy, then `pragma integrity_check` of it | %.0f ms | |\n", Median(bareChecked));
    const QString toShellText = shell.empty() ? QString() : QStringLiteral("%1× the shell, ").arg(Median(toShell), 0, 'f', 2);
    std::printf("| `TBaseBackup::Take` (copy, integrity check, sync, rename) | %.0f ms | %s%.2f× the bare copy, %.2f× the "
                "bare copy with its check |\n",
                Median(take), qPrintable(toShellText), Median(toBare), Median(toBareChecked));
    std::printf("| the check alone: `TBaseBackup::Verify` of the copy | %.0f ms | |\n\n", Median(verify));

    // The window on the same base, round by round: opened with the day's copy to take, measured
    // until the copy is in place; opened again with the day's copy made, measured as long (the same
    // opening, without the worker); and a bare timer loop as long, as the floor.
    QDir(folder).removeRecursively();
    const TBaseBackup besideBase(base);
    std::vector<TStalls> withCopy, withoutCopy, bareLoop;
    std::vector<double> copySeconds;
    const int windowRounds = std::max(3, rounds / 2);
    for (int round = 0; round < windowRounds; ++round) {
        QDir(besideBase.Folder()).removeRecursively();
        for (bool copyDue : {true, false}) {
            TBenchPrompt prompt;
            TdmMain data;
            data.SetPrompt(&prompt);
            data.Settings().SetDatabase(base);
            TFormMain window(data, CreateMainView);
            // The announcement of coming events would wait for an answer.
            window.ShowEventsWindow = [](int) {};
            window.resize(1200, 800);
            window.show();
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            window.OpenBase(false);
            if (copyDue) {
                withCopy.push_back(MeasureStalls(600, [&] { return !besideBase.Copies().isEmpty(); }));
                copySeconds.push_back(Ms(timer) / 1000);
                if (besideBase.Copies().isEmpty()) {
                    std::fprintf(stderr, "the window took no copy: %s\n", qPrintable(prompt.Errors.join(' ')));
                    return 1;
                }
            } else {
                withoutCopy.push_back(MeasureStalls(withCopy.back().Seconds, {}));
                if (besideBase.Copies().size() != 1) std::fprintf(stderr, "the second opening took a copy\n");
            }
        }
        bareLoop.push_back(MeasureStalls(withCopy.back().Seconds, {}));
    }
    auto median = [](const std::vector<TStalls>& all, double TStalls::*field) {
        std::vector<double> values;
        for (const TStalls& stalls : all) values.push_back(stalls.*field);
        return Median(values);
    };
    std::vector<double> toOpening, toBareLoop;
    for (int round = 0; round < windowRounds; ++round) {
        toOpening.push_back(withCopy[size_t(round)].Longest / std::max(0.1, withoutCopy[size_t(round)].Longest));
        toBareLoop.push_back(withCopy[size_t(round)].Longest / std::max(0.1, bareLoop[size_t(round)].Longest));
    }
    std::printf("## The window's event loop while its worker copies the base (1 ms timer), medians of %d rounds\n\n",
                windowRounds);
    std::printf("| what | measured for | longest stall | 99th percentile | ticks |\n|---|---:|---:|---:|---:|\n");
    auto row = [&](const char* what, const std::vector<TStalls>& all) {
        std::printf("| %s | %.2f s | %.1f ms | %.2f ms | %.0f |\n", what, median(all, &TStalls::Seconds),
                    median(all, &TStalls::Longest), median(all, &TStalls::P99), median(all, &TStalls::Ticks));
    };
    row("floor: bare timer loop, same process", bareLoop);
    row("floor: the window opening the base, the day's copy already made", withoutCopy);
    row("the window opening the base, its worker taking the day's copy", withCopy);
    std::printf("\nLongest stall with the copy: %.2f× the same opening without it, %.2f× the bare loop; the copy "
                "was in place %.2f s after the base began to open.\n",
                Median(toOpening), Median(toBareLoop), Median(copySeconds));
    QDir(besideBase.Folder()).removeRecursively();
    RemoveBase(base);
    TBenchBase::Teardown();
    return 0;
}
