/*
 * Runs the real program as several concurrent shell loops against one PostgreSQL base, then checks
 * the outcome through a direct connection to that base. The first test starts four loops that each
 * add 25 customers under their own name, and expects 100 rows, 100 distinct ids and 25 rows per
 * name. The second test adds one daily job series first. It then lets four programs list jobs up
 * to horizons two to five years ahead at the same time, polling the stored 'datesequence' horizon
 * while they run and failing if it ever falls. Afterwards it checks that every day from the first
 * job to the last has exactly one job and that the horizon equals the last date. Both tests skip
 * when the test server is not ready.
 */
#include <QDeadlineTimer>
#include <QtTest>

#include <algorithm>

#include "model/DmMain.h"
#include "storage/Clock.h"
#include "storage/ServerBase.h"
#include "support/CliRun.h"
#include "support/PgTestBase.h"
#include "support/TestHome.h"

// Several real programs writing one base on a PostgreSQL server at once.
class TestServerTwoPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRecordsFromManyProgramsAllLand();
    void seriesAreGeneratedOnceWhenProgramsRace();
};

namespace {

// Starts the real program with a shell loop running the command rounds times.
std::unique_ptr<QProcess> StartLoop(const TTestHome& home, const QString& address, const QStringList& command, int rounds) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral("/bin/sh"));
    // "$@" keeps each word of the command whole.
    const QString loop =
        QStringLiteral("for k in $(seq %1); do \"%2\" --home \"%3\" --base \"%4\" \"$@\" > /dev/null || exit 1; done")
            .arg(rounds)
            .arg(QStringLiteral(ZARO_BINARY), home.Path(), address);
    // With -c, the word after the script ("sh") becomes $0, so the command's words become $1, $2
    // and so on, and "$@" in the loop hands them to every round unchanged.
    process->setArguments(QStringList{QStringLiteral("-c"), loop, QStringLiteral("sh")} + command);
    // start() returns at once, so the loops of all programs run side by side; the caller owns the
    // process and must collect it with WaitAll.
    process->start();
    return process;
}

void WaitAll(std::vector<std::unique_ptr<QProcess>>& programs) {
    for (auto& program : programs) {
        // A program that has already ended skips the wait; any other gets up to 240 seconds.
        QVERIFY2(program->state() == QProcess::NotRunning || program->waitForFinished(240000), "a program did not finish");
        // A loop exits 1 at its first failing round, and its standard error, still unread in the
        // pipe, becomes the failure message; standard output went to /dev/null.
        QVERIFY2(program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0,
                 program->readAllStandardError().constData());
    }
}

}  // namespace

void TestServerTwoPrograms::newRecordsFromManyProgramsAllLand() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    TTestHome home;
    // Four programs of 25 rounds each must leave 4 × 25 = 100 customers.
    constexpr int kPrograms = 4, kRounds = 25;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < kPrograms; ++i)
        programs.push_back(StartLoop(home, pg.Address(), {"customer", "add", "--name", QStringLiteral("Заказчик %1").arg(i)}, kRounds));
    WaitAll(programs);
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(pg.Address()));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Customer")).toInt(), kPrograms * kRounds);
    // 100 distinct ids out of 100 rows means no two concurrent adds were given the same id.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(distinct IDCustomer) from Customer")).toInt(), kPrograms * kRounds);
    for (int i = 0; i < kPrograms; ++i)
        QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Customer where NameCustomer=?"),
                                  {QStringLiteral("Заказчик %1").arg(i)})
                     .toInt(),
                 kRounds);
}

void TestServerTwoPrograms::seriesAreGeneratedOnceWhenProgramsRace() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    TTestHome home;
    // The programs run on the system's clock: the series starts today.
    const QDate today = QDate::currentDate();
    // Runs once, before any program starts, so the series exists before the race begins.
    const TCliResult added = RunCommandLine(home, {"--base", pg.Address(), "job", "add", "--title", "Обход", "--date",
                                                   today.toString(Qt::ISODate), "--repeat", "daily:1"});
    QVERIFY2(added.Code == 0, qPrintable(added.Err));
    std::vector<std::unique_ptr<QProcess>> programs;
    // Program i asks up to today plus 2 + i years, so horizons of two, three, four and five years
    // race, and the widest ends five years ahead.
    for (int i = 0; i < 4; ++i)
        programs.push_back(StartLoop(home, pg.Address(),
                                     {"jobs", "--from", today.toString(Qt::ISODate), "--to",
                                      today.addYears(2 + i).toString(Qt::ISODate), "--json"},
                                     1));
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(pg.Address()));
    // While they run, the horizon that any of them left only ever rises.
    const auto horizon = [&] {
        return data.SelectValue(QStringLiteral("select NumericConfig from Config where codestring='datesequence'")).toDouble();
    };
    const auto running = [&] {
        return std::any_of(programs.begin(), programs.end(),
                           [](const auto& program) { return program->state() != QProcess::NotRunning; });
    };
    double seen = horizon();
    // Polls every 10 ms while any program still runs, for at most 240 seconds.
    for (QDeadlineTimer deadline(240000); running() && !deadline.hasExpired(); QTest::qWait(10)) {
        const double now = horizon();
        QVERIFY2(now >= seen, "the horizon moved back");
        seen = now;
    }
    WaitAll(programs);
    // Counts the dates that carry more than one job; zero means no day of the series was generated
    // twice.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from (select JobDate from Job group by JobDate having count(*)>1) as Twice"))
                 .toInt(),
             0);
    const double first = data.SelectValue(QStringLiteral("select min(JobDate) from Job")).toDouble();
    const double last = data.SelectValue(QStringLiteral("select max(JobDate) from Job")).toDouble();
    // With no duplicates, a count of last − first + 1 leaves no gap: first 100 and last 104 need
    // exactly 5 jobs.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(), int(last - first) + 1);
    // The five-year request reaches at least 365 × 5 = 1825 days past today.
    QVERIFY(last - first >= 365 * 5);
    QCOMPARE(data.SelectValue(QStringLiteral("select NumericConfig from Config where codestring='datesequence'")).toDouble(), last);
}

QTEST_GUILESS_MAIN(TestServerTwoPrograms)
#include "tst_servertwoprograms.moc"
