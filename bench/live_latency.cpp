// How long another program's commit takes to reach an open window's change messages: a second
// process commits changes at uneven moments and notes the moment of each commit; this process
// follows the base as the window does (a check every 1.5 s, the server's announcements as they
// come) and notes the moment of each change message. Both read the same clock.
//
//   zaro-bench-live [--changes N] [--out FILE]
//
// Measures a file base, and a server base over its Unix socket and over loopback TCP when
// ZARO_TEST_PG and ZARO_TEST_PG_SOCKET name a server (scripts/pgserver.sh starts one).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "storage/BaseWatcher.h"
#include "storage/ChangeMessages.h"
#include "storage/DatabaseError.h"
#include "storage/FormBaseData.h"
#include "storage/PgConnection.h"
#include "storage/Schema.h"
#include "storage/ServerBase.h"

namespace {

constexpr int kCheckIntervalMs = 1500;

qint64 NowUs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The second program: changes committed one by one, 0.3 to 2 s apart, each moment printed.
int RunWriter(const QString& address, int changes) {
    TFormBaseData data;
    if (!data.OpenDatabaseFile(address)) return 1;
    QTextStream out(stdout);
    for (int i = 0; i < changes; ++i) {
        QThread::msleep(300 + QRandomGenerator::global()->bounded(1700));
        data.BeginTrans();
        data.ExecSQL(QStringLiteral("insert into Customer (NameCustomer) values (?)"), {QStringLiteral("Заказчик %1").arg(i)});
        data.LastInsertId();
        data.CommitTrans();
        out << NowUs() << Qt::endl;
    }
    return 0;
}

struct TFigures {
    QString Name;
    int Changes = 0;
    int Seen = 0;
    double P50 = 0, P99 = 0, Max = 0;
};

double Percentile(QList<double> values, double p) {
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    const qsizetype index = std::min<qsizetype>(values.size() - 1, qsizetype(p * (values.size() - 1) + 0.5));
    return values[index];
}

// Follows the base while the writer runs; the latency of each commit is the time to the first
// change message after it.
TFigures Measure(const QString& name, const QString& address, int changes) {
    TFigures figures;
    figures.Name = name;
    figures.Changes = changes;
    TFormBaseData data;
    if (!data.OpenDatabaseFile(address)) return figures;
    QList<qint64> heard;
    SetBroadcastHook([&](int message, long long, long long) {
        if (message == WM_JOB_CHANGED || message == WM_CUSTOMER_CHANGED) heard << NowUs();
    });
    TBaseWatcher watcher(data);
    QObject::connect(&watcher, &TBaseWatcher::Changed, &watcher, &TBaseWatcher::BroadcastChanges);
    QTimer timer;
    timer.setInterval(kCheckIntervalMs);
    QObject::connect(&timer, &QTimer::timeout, &watcher, &TBaseWatcher::Check);
    timer.start();

    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), address, QStringLiteral("--changes"), QString::number(changes)});
    QElapsedTimer clock;
    clock.start();
    while (writer.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (clock.elapsed() > changes * 2500LL + 20000) writer.kill();
    }
    // The last commit is given time to arrive.
    QElapsedTimer tail;
    tail.start();
    while (tail.elapsed() < 2 * kCheckIntervalMs + 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    SetBroadcastHook({});

    QList<double> latencies;
    for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        const qint64 commit = line.trimmed().toLongLong();
        const auto found = std::lower_bound(heard.cbegin(), heard.cend(), commit);
        if (found == heard.cend()) continue;
        latencies << (*found - commit) / 1000.0;
    }
    figures.Seen = int(latencies.size());
    figures.P50 = Percentile(latencies, 0.5);
    figures.P99 = Percentile(latencies, 0.99);
    figures.Max = latencies.isEmpty() ? 0 : *std::max_element(latencies.cbegin(), latencies.cend());
    return figures;
}

// A new database of its own on the test server; empty when there is none.
QString MakeServerDatabase(const QString& server, const QString& name) {
    TPgConnection maintenance;
    try {
        maintenance.Open(server);
        maintenance.Exec(QStringLiteral("drop database if exists ") + name);
        maintenance.Exec(QStringLiteral("create database ") + name);
    } catch (const EDatabaseError&) {
        return {};
    }
    return name;
}

void DropServerDatabase(const QString& server, const QString& name) {
    TPgConnection maintenance;
    try {
        maintenance.Open(server);
        maintenance.Exec(QStringLiteral("drop database if exists ") + name + QStringLiteral(" with (force)"));
    } catch (const EDatabaseError&) {
    }
}

// The address with another database in place of the maintenance one.
QString WithDatabase(QString address, const QString& database) {
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    const qsizetype end = query < 0 ? address.size() : query;
    const qsizetype slash = address.lastIndexOf(QLatin1Char('/'), end - 1);
    return address.replace(slash + 1, end - slash - 1, database);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int changesAt = int(args.indexOf(QStringLiteral("--changes")));
    const int changes = changesAt > 0 ? args.value(changesAt + 1).toInt() : 50;
    if (args.value(1) == QLatin1String("--writer")) return RunWriter(args.value(2), changes);
    const int outAt = int(args.indexOf(QStringLiteral("--out")));

    QList<TFigures> results;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("live.zaro"));
    QString error;
    if (!CreateBaseFile(file, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    results << Measure(QStringLiteral("SQLite file"), file, changes);

    const QString tcp = qEnvironmentVariable("ZARO_TEST_PG");
    const QString socket = qEnvironmentVariable("ZARO_TEST_PG_SOCKET");
    if (!tcp.isEmpty()) {
        const QString name = QStringLiteral("zaro_bench_live_%1").arg(QCoreApplication::applicationPid());
        if (!MakeServerDatabase(tcp, name).isEmpty() && CreateServerBase(WithDatabase(tcp, name), error)) {
            if (!socket.isEmpty())
                results << Measure(QStringLiteral("PostgreSQL, Unix socket"), WithDatabase(socket, name), changes);
            results << Measure(QStringLiteral("PostgreSQL, loopback TCP"), WithDatabase(tcp, name), changes);
        } else {
            std::fprintf(stderr, "no server base: %s\n", qPrintable(error));
        }
        DropServerDatabase(tcp, name);
    }

    QString table;
    QTextStream text(&table);
    text << "| base | changes | seen | p50, ms | p99, ms | max, ms |\n|---|---|---|---|---|---|\n";
    for (const TFigures& f : results)
        text << "| " << f.Name << " | " << f.Changes << " | " << f.Seen << " | " << QString::number(f.P50, 'f', 0)
             << " | " << QString::number(f.P99, 'f', 0) << " | " << QString::number(f.Max, 'f', 0) << " |\n";
    text.flush();
    std::fputs(table.toUtf8().constData(), stdout);
    if (outAt > 0) {
        QFile out(args.value(outAt + 1));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(table.toUtf8());
    }
    return 0;
}
