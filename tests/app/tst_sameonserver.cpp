/*
 * Builds one demo base file through the command line and fills it with mixed Cyrillic and Latin
 * names and titles and a weekly series. It then copies the base to a PostgreSQL test server, runs
 * each data row's command against the file and against the server address, and compares error
 * text, output and exit code. The clock is pinned to one moment, so both runs share the same
 * current time. Rows run in order against the same two bases, so the write rows change both and
 * the later listing rows compare what those writes left. When the server is not ready, setup stops
 * early and every row skips.
 */
#include <QtTest>

#include "storage/BaseCopy.h"
#include "storage/Clock.h"
#include "support/CliRun.h"
#include "support/PgTestBase.h"
#include "support/TestHome.h"

// Every command gives the same answer, byte for byte, on a base file and on its copy on a
// PostgreSQL server; the commands that write keep both in step, so later listings compare too.
class TestSameOnServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameAnswer_data();
    void sameAnswer();

private:
    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TPgTestBase> FServer;
    QString FFile;
};

void TestSameOnServer::initTestCase() {
    // The moment is set again after the test home exists, so every command runs at 9:30 on 11
    // March 2026 however the setup went.
    TClock::SetNow(EncodeDate(2026, 3, 11) + EncodeTime(9, 30));
    FServer = std::make_unique<TPgTestBase>();
    // Without a ready server FHome is never created; sameAnswer checks readiness before it touches
    // the home.
    if (!FServer->IsReady()) return;
    FHome = std::make_unique<TTestHome>();
    TClock::SetNow(EncodeDate(2026, 3, 11) + EncodeTime(9, 30));
    FFile = FHome->Path(QStringLiteral("office.zaro"));
    const TCliResult created = RunCommandLine(*FHome, {"--base", FFile, "base", "create", "--demo"});
    QVERIFY2(created.Code == 0, qPrintable(created.Err));
    // Names that only a Russian reader's order and match put right.
    for (const char* name : {"ёлкин и К", "Елкина", "ЁЖИК", "ежов", "Apple", "zebra", "Яшин", "Авдеев"})
        QCOMPARE(RunCommandLine(*FHome, {"--base", FFile, "customer", "add", "--name", QString::fromUtf8(name)}).Code, 0);
    // These three jobs share one day and start time, and their titles differ in ё against е and in
    // case, so the filter rows must find the same titles on both bases.
    for (const char* title : {"Отчёт за квартал", "отчет для ЁЛКИНА", "Сверка"})
        QCOMPARE(RunCommandLine(*FHome, {"--base", FFile, "job", "add", "--title", QString::fromUtf8(title), "--date",
                                         "2026-03-12", "--start", "11:00", "--plan", "1:30"})
                     .Code,
                 0);
    // A weekly series running from 2026-03-09 to 2026-06-30 gives the series row, dated inside
    // that span, occurrences that come only from expanding the repeat rule.
    QCOMPARE(RunCommandLine(*FHome, {"--base", FFile, "job", "add", "--title", "Планёрка", "--date", "2026-03-09",
                                     "--start", "09:00", "--plan", "0:30", "--repeat", "weekly:1:1,3,5", "--until",
                                     "2026-06-30"})
                 .Code,
             0);
    QString error;
    qint64 copied = 0;
    // The calendar's own id is made by the first export; the copy takes it along.
    QCOMPARE(RunCommandLine(*FHome, {"--base", FFile, "export", "ics", "--from", "2026-03-01", "--to", "2026-03-01"}).Code, 0);
    // The copy is made only after every write to the file, so the server starts as an exact copy;
    // error is filled when the copy fails.
    QVERIFY2(TBaseCopy::Run(FFile, FServer->Address(), error, copied), qPrintable(error));
}

void TestSameOnServer::cleanupTestCase() {
    FHome.reset();
    FServer.reset();
    TClock::Reset();
}

void TestSameOnServer::sameAnswer_data() {
    QTest::addColumn<QStringList>("command");
    // Each row holds a name and the command words that follow the --base option.
    const auto row = [](const char* name, QStringList command) { QTest::newRow(name) << command; };
    row("day", {"day", "2026-03-11"});
    row("day json", {"day", "2026-03-12", "--json"});
    row("day of a series", {"day", "2026-04-15", "--json"});
    row("jobs", {"jobs", "--from", "2026-03-01", "--to", "2026-03-31"});
    row("jobs csv", {"jobs", "--from", "2026-02-01", "--to", "2026-04-30", "--csv"});
    row("jobs json all", {"jobs", "--from", "2026-01-01", "--to", "2026-12-31", "--json", "--completed", "2"});
    row("jobs filter", {"jobs", "--from", "2026-03-01", "--to", "2026-03-31", "--filter", "ОТЧЕТ"});
    row("jobs filter yo", {"jobs", "--from", "2026-03-01", "--to", "2026-03-31", "--filter", "ёлкина"});
    row("tasks", {"tasks"});
    row("tasks json", {"tasks", "--json", "--completed", "2"});
    row("tasks leaves", {"tasks", "--leaves", "--by-attention"});
    row("tasks overdue", {"tasks", "--overdue", "--json"});
    row("tasks must start", {"tasks", "--must-start"});
    row("tasks without jobs", {"tasks", "--without-jobs"});
    row("customers", {"customers"});
    row("customers json", {"customers", "--json"});
    row("persons", {"persons", "--json"});
    row("projects", {"projects"});
    row("reminders", {"reminders", "--json"});
    row("reminders due", {"reminders", "--due"});
    row("events", {"events", "--json"});
    row("events days", {"events", "--from", "2026-01-01", "--to", "2026-12-31"});
    row("summary by task", {"report", "summary", "--by", "task", "--from", "2026-03-01", "--to", "2026-03-31", "--json"});
    row("summary by project", {"report", "summary", "--by", "project", "--from", "2026-01-01", "--to", "2026-12-31"});
    row("summary by customer", {"report", "summary", "--by", "customer", "--from", "2026-03-01", "--to", "2026-03-31", "--csv"});
    row("summary by category", {"report", "summary", "--by", "category", "--from", "2026-03-01", "--to", "2026-03-31"});
    row("report jobs", {"report", "jobs", "--from", "2026-03-01", "--to", "2026-03-31", "--json"});
    row("report jobs csv", {"report", "jobs", "--from", "2026-02-01", "--to", "2026-04-30", "--csv"});
    row("export ics", {"export", "ics", "--from", "2026-03-01", "--to", "2026-03-31"});
    // Writes, each on both bases, and what they changed.
    row("add job", {"job", "add", "--title", "Новое дело", "--date", "2026-03-13", "--start", "14:00", "--plan", "2:00", "--remind", "3"});
    row("add series", {"job", "add", "--title", "Обход", "--date", "2026-03-16", "--repeat", "monthly:1:16", "--until", "2026-12-31"});
    row("add task", {"task", "add", "--name", "Ёмкая задача", "--deadline", "2026-04-01", "--effort", "10:00"});
    row("add customer", {"customer", "add", "--name", "Ёлочка", "--priority", "1"});
    row("add event", {"event", "add", "--day", "20", "--month", "3", "--name", "Юбилей"});
    row("add reminder", {"remind", "add", "--at", "11.03.2026 12:00", "--text", "позвонить"});
    // Deleting customer 1 is expected to be refused; the row checks that both bases refuse it with
    // the same message and code.
    row("refused delete", {"customer", "delete", "1"});
    row("day after writes", {"day", "2026-03-13", "--json"});
    row("jobs after writes", {"jobs", "--from", "2026-03-01", "--to", "2026-12-31", "--json"});
    row("tasks after writes", {"tasks", "--json"});
    row("customers after writes", {"customers", "--json"});
    row("reminders after writes", {"reminders"});
    row("events after writes", {"events"});
    row("summary after writes", {"report", "summary", "--by", "task", "--from", "2026-01-01", "--to", "2026-12-31"});
}

void TestSameOnServer::sameAnswer() {
    // FServer is always created in initTestCase, so it can be asked here even when setup stopped
    // early.
    if (!FServer->IsReady()) QSKIP(qPrintable(FServer->SkipReason()));
    QFETCH(QStringList, command);
    const TCliResult onFile = RunCommandLine(*FHome, QStringList{"--base", FFile} + command);
    const TCliResult onServer = RunCommandLine(*FHome, QStringList{"--base", FServer->Address()} + command);
    // Only the file run must succeed, except for commands containing delete; the server run is
    // held to the file's result by the comparisons below.
    QVERIFY2(onFile.Code == 0 || command.contains(QStringLiteral("delete")), qPrintable(onFile.Err));
    // The moment of the export is the system clock's, not the program's.
    static const QRegularExpression stamp(QStringLiteral("DTSTAMP:\\S+"));
    // Error text is compared first, so a failure on the server alone shows its message rather than
    // only a different code.
    QCOMPARE(onServer.Err, onFile.Err);
    // For exports each DTSTAMP: with its value is cut from both texts, leaving the same empty spot
    // in each before they are compared.
    if (command.startsWith(QStringLiteral("export")))
        QCOMPARE(QString(onServer.Out).replace(stamp, QString()), QString(onFile.Out).replace(stamp, QString()));
    else
        QCOMPARE(onServer.Out, onFile.Out);
    QCOMPARE(onServer.Code, onFile.Code);
}

QTEST_GUILESS_MAIN(TestSameOnServer)
#include "tst_sameonserver.moc"
