/*
 * Tests undoing deletions by running the real program as a child process, with --home set to the
 * same TTestHome whose data module the test holds, so command-line deletions and the window's own
 * undo work on one base. Undo is kept apart by program kind: the command line's undo restores what
 * the command line deleted, and TUndoDeletion::Run with TProgramKind::Window leaves those rows
 * alone. TableSnapshot, taken before and after a step, shows that an undo restores the tables
 * exactly and that a refused or malformed call changes nothing. StartZaro and Finish are separate
 * so that a test can hold the write lock while the program waits on it.
 */
#include <QProcess>
#include <QtTest>

#include "lists/TaskDelete.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/UndoDeletion.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/TableSnapshot.h"
#include "support/TestHome.h"

// `zaro undo` and `zaro job delete N --series`, run as the real program beside a window's data
// module.
class TestCliUndo : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void undoFromTheCommandLine_data();
    void undoFromTheCommandLine();
    void refusedUndoSaysWhyAndChangesNothing();
    void twoProgramsAtOnceEachUndoTheirOwn();
    void wrongCallsChangeNothing_data();
    void wrongCallsChangeNothing();
};

namespace {

// Exit code and UTF-8 decoded output of one run; Code is -1 when the program did not finish in
// time.
struct TRun {
    int Code;
    QString Out;
    QString Err;
};

// Starts the program without waiting for it; the returned pointer owns the QProcess, so the caller
// keeps it alive until Finish.
std::unique_ptr<QProcess> StartZaro(const TTestHome& home, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(ZARO_BINARY), QStringList{"--home", home.Path()} + arguments);
    return process;
}

TRun Finish(QProcess& process) {
    // Allows up to a minute; a hung program yields code -1 and a note in Err, which fails the
    // caller's checks instead of blocking the test.
    if (!process.waitForFinished(60000)) return {-1, {}, QStringLiteral("не закончилась")};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The temporary pointer lives to the end of the full expression, so the process stays valid
// throughout Finish.
TRun Zaro(const TTestHome& home, const QStringList& arguments) {
    return Finish(*StartZaro(home, arguments));
}

}  // namespace

void TestCliUndo::undoFromTheCommandLine_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("description");
    // Each upper-case placeholder is swapped for an id built in the test; the second column is the
    // text undo must print after "Восстановлено: ".
    QTest::newRow("a job") << QStringList{"job", "delete", "JOB"} << "дело «Смета»";
    QTest::newRow("a whole series")
        << QStringList{"job", "delete", "SERIES", "--series"} << "повторяющееся дело «Планёрка»";
    QTest::newRow("a task") << QStringList{"task", "delete", "TASK"} << "задача «Пустая»";
    QTest::newRow("a customer") << QStringList{"customer", "delete", "CUSTOMER"}
                                << "заказчик «Ромашка»";
    QTest::newRow("a free reminder")
        << QStringList{"remind", "delete", "REMINDER"} << "напоминание «Позвонить»";
    QTest::newRow("an event") << QStringList{"event", "delete", "EVENT"} << "событие «Юбилей»";
}

void TestCliUndo::undoFromTheCommandLine() {
    QFETCH(QStringList, command);
    QFETCH(QString, description);
    TTestHome home;
    TdmMain& data = home.Data();
    const TDateTime today = TClock::Today();
    // The owner task for the job and for the series added below.
    const int task = InsertRow(data, "Task", {{"NameTask", "Бюджет"}});
    const QMap<QString, int> ids{
        {"JOB",
         InsertRow(
             data, "Job",
             {{"PlanJob", "Смета"}, {"FIDTask", task}, {"JobDate", today}, {"RemindFor", 1}})},
        {"TASK", InsertRow(data, "Task", {{"NameTask", "Пустая"}})},
        {"CUSTOMER", InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}})},
        {"REMINDER", InsertRow(data, "Reminder",
                               {{"TextReminder", "Позвонить"}, {"DateTimeReminder", today + 2}})},
        {"EVENT",
         InsertRow(
             data, "Events",
             {{"NameEvent", "Юбилей"}, {"DayEvent", 3}, {"MonthEvent", 4}, {"TypeofEvent", 1}})},
    };
    // A reminder bound to the job through FIDJob; because the snapshot after undo must equal the
    // one before, this row must be present again once the job comes back.
    InsertRow(data, "Reminder", {{"FIDJob", ids["JOB"]}, {"DateTimeReminder", today + 0.3}});
    QVERIFY(data.ExtendSeriesHorizon(today + 5));
    // The series is added through the program itself, and its trimmed standard output is the id
    // that replaces SERIES.
    const TRun added =
        Zaro(home, {"job", "add", "--title", "Планёрка", "--date",
                    DaysToDate(today).toString(Qt::ISODate), "--start", "10:00", "--remind", "2",
                    "--repeat", "daily:1", "--task", QString::number(task)});
    QCOMPARE(added.Code, 0);
    // For example, with TASK 3, {"task", "delete", "TASK"} becomes {"task", "delete", "3"}; words
    // that are neither SERIES nor a key of ids stay as they are.
    for (QString& word : command)
        word = word == "SERIES"     ? added.Out.trimmed()
               : ids.contains(word) ? QString::number(ids[word])
                                    : word;
    // Taken after the series exists, so the before snapshot holds every row the deletion could
    // touch.
    const QString before = TableSnapshot(data);

    const TRun deleted = Zaro(home, command);
    QVERIFY2(deleted.Code == 0, qPrintable(deleted.Err));
    QVERIFY(TableSnapshot(data) != before);
    // A window does not take back what the command line deleted.
    QVERIFY(!TUndoDeletion::Run(data, TProgramKind::Window).Done);

    const TRun undone = Zaro(home, {"undo"});
    QVERIFY2(undone.Code == 0, qPrintable(undone.Err));
    QCOMPARE(undone.Out, QStringLiteral("Восстановлено: ") + description + '\n');
    QCOMPARE(TableSnapshot(data), before);

    // Only one command-line deletion was made, so a second undo finds nothing, exits with 1, and
    // reports this on standard error only.
    const TRun again = Zaro(home, {"undo"});
    QCOMPARE(again.Code, 1);
    QVERIFY(again.Out.isEmpty());
    QCOMPARE(
        again.Err,
        QStringLiteral("Нет удалений, сделанных из командной строки, которые можно отменить.\n"));
}

void TestCliUndo::refusedUndoSaysWhyAndChangesNothing() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int task = InsertRow(data, "Task", {{"NameTask", "Бюджет"}});
    const int job = InsertRow(
        data, "Job", {{"PlanJob", "Смета"}, {"FIDTask", task}, {"JobDate", TClock::Today()}});
    QCOMPARE(Zaro(home, {"job", "delete", QString::number(job)}).Code, 0);
    // Meanwhile the window deletes the job's task.
    QCOMPARE(DeleteUnusedTask(data, task), TTaskDeleteResult::Deleted);
    const QString before = TableSnapshot(data);
    // The restored job would point at a task that no longer exists, so undo refuses, names that
    // task's id, and leaves the tables as they were.
    const TRun refused = Zaro(home, {"undo"});
    QCOMPARE(refused.Code, 1);
    QCOMPARE(refused.Err,
             QStringLiteral("Отменить удаление нельзя: с тех пор удалено то, на что ссылается "
                            "восстанавливаемая запись (задача №%1).\n")
                 .arg(task));
    QCOMPARE(TableSnapshot(data), before);
    // Once the task is back, the job can follow it.
    QVERIFY(TUndoDeletion::Run(data, TProgramKind::Window).Done);
    QCOMPARE(Zaro(home, {"undo"}).Code, 0);
    QCOMPARE(data.SelectValue("select FIDTask from Job where IDJob=?", {job}).toInt(), task);
}

// Each round, the window deletes one customer and the command line another, the two racing under a
// held write lock; each side's undo must take back only its own deletion.
void TestCliUndo::twoProgramsAtOnceEachUndoTheirOwn() {
    TTestHome home;
    TdmMain& data = home.Data();
    for (int round = 0; round < 3; ++round) {
        const int mine =
            InsertRow(data, "Customer", {{"NameCustomer", QStringLiteral("Окно %1").arg(round)}});
        const int theirs =
            InsertRow(data, "Customer", {{"NameCustomer", QStringLiteral("Строка %1").arg(round)}});
        QCOMPARE(data.DeleteCustomer(mine), mine);
        // Holding the write lock lines both up; released, they go at once.
        data.BeginTrans();
        auto remover = StartZaro(home, {"customer", "delete", QString::number(theirs)});
        // Waits until the program runs, so the 200 ms pause is spent with the program blocked on
        // the lock.
        QVERIFY(remover->waitForStarted());
        QTest::qWait(200);
        data.CommitTrans();
        // Runs right after the commit, while the program's deletion may land at the same moment.
        const TUndoDeletion::TResult result = TUndoDeletion::Run(data, TProgramKind::Window);
        const TRun removed = Finish(*remover);
        QVERIFY2(removed.Code == 0, qPrintable(removed.Err));
        QVERIFY2(result.Done, qPrintable(result.Error));
        QCOMPARE(result.Description, QStringLiteral("заказчик «Окно %1»").arg(round));
        QCOMPARE(
            data.SelectValue("select count(*) from Customer where IDCustomer=?", {mine}).toInt(),
            1);
        QCOMPARE(
            data.SelectValue("select count(*) from Customer where IDCustomer=?", {theirs}).toInt(),
            0);
        const TRun undone = Zaro(home, {"undo"});
        QCOMPARE(undone.Out, QStringLiteral("Восстановлено: заказчик «Строка %1»\n").arg(round));
        // Each round adds two customers and both come back, so after round 1 there are 4.
        QCOMPARE(data.SelectValue("select count(*) from Customer").toInt(), 2 * (round + 1));
    }
    // After every deletion has been undone, no entry is left in DeletionLog.
    QCOMPARE(data.SelectValue("select count(*) from DeletionLog").toInt(), 0);
}

void TestCliUndo::wrongCallsChangeNothing_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    // Extra words or options after undo make a malformed call, with exit code 2.
    QTest::newRow("undo with a word")
        << QStringList{"undo", "5"} << 2 << "Неверный вызов: лишние слова: 5";
    QTest::newRow("undo with an option")
        << QStringList{"undo", "--json"} << 2 << "Неверный вызов: лишние параметры --json";
    // --series on a job that does not repeat passes parsing but is refused with 1.
    QTest::newRow("series of a plain job")
        << QStringList{"job", "delete", "JOB", "--series"} << 1 << "Дело JOB не повторяется.";
}

void TestCliUndo::wrongCallsChangeNothing() {
    QFETCH(QStringList, command);
    QFETCH(int, code);
    QFETCH(QString, error);
    TTestHome home;
    TdmMain& data = home.Data();
    const QString job = QString::number(
        InsertRow(data, "Job", {{"PlanJob", "Смета"}, {"JobDate", TClock::Today()}}));
    // JOB becomes the new job's id in the command and, further down, in the expected message.
    command.replaceInStrings("JOB", job);
    const QString before = TableSnapshot(data, {"Job", TDeletionLog::Table()});
    const TRun run = Zaro(home, command);
    QCOMPARE(run.Code, code);
    // Only the first line of standard error is compared.
    QCOMPARE(run.Err.section('\n', 0, 0), error.replace("JOB", job));
    QCOMPARE(TableSnapshot(data, {"Job", TDeletionLog::Table()}), before);
}

QTEST_GUILESS_MAIN(TestCliUndo)
#include "tst_cliundo.moc"
