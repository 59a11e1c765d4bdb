/*
 * Tests the command-line front end from start to finish, in process through Run and as a separate
 * ZARO_BINARY process. Each test builds a fresh TTestHome, usually with a base in it, then runs
 * commands and checks the exit code, stdout, stderr, JSON or CSV output and the stored rows. Exit
 * code 2 marks a wrong call, which prints a message and a pointer to --help. Exit code 1 marks a
 * failure while running, and 0 marks success. init fixes the clock before each test, so dates and
 * generated repeats come out the same every run. Snapshot dumps every table so a refused call can
 * be shown to have written nothing.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "app/cli/CommandLine.h"
#include "storage/Clock.h"
#include "storage/PgAddress.h"
#include "storage/PgConnection.h"
#include "support/CliRun.h"
#include "support/RefusingTrigger.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"

// Each private slot is one Qt Test function, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void usageErrors_data();
    void usageErrors();
    void wrongCallOfTheProgramPointsToHelp_data();
    void wrongCallOfTheProgramPointsToHelp();
    void missingBaseFails();
    void demoBaseDay();
    void dayWithBaseKeepsTheDaySettings_data();
    void dayWithBaseKeepsTheDaySettings();
    void jobLifecycle();
    void jobListFilterIsText();
    void questionsAnsweredByOptions_data();
    void questionsAnsweredByOptions();
    void taskWithJobsIsNotDeleted();
    void repeatingJobGeneratesCopies();
    void damagedBaseFails_data();
    void damagedBaseFails();
    void failedCopiesFailTheListing_data();
    void failedCopiesFailTheListing();
    void refusedRepeatRemovalFails();
    void badCallsChangeNothing_data();
    void badCallsChangeNothing();
    void relativeBaseIsInCurrentDirectory();
    void controlCharactersNeverReachTheTerminal();
    void fullOutputFails();
    void programWritesWhatTheCommandWrites();
    void helpNamesTheWindowOption();

private:
    using TResult = TCliResult;
    // Runs one command in process against the given home and returns its exit code with the
    // captured stdout and stderr text.
    TResult Run(TTestHome& home, QStringList arguments);
};

// Qt Test calls init before every test function, so each one starts at this fixed moment.
// demoBaseDay's expected JobDate of 2026-12-09 comes from it.
void TestCommandLine::init() { TClock::SetNow(EncodeDate(2026, 12, 9) + EncodeTime(7, 0)); }  // a Wednesday morning

TestCommandLine::TResult TestCommandLine::Run(TTestHome& home, QStringList arguments) {
    return RunCommandLine(home, arguments);
}

// Every row is a call the parser must refuse with code 2 before touching the base. Examples are
// jobs without --from/--to, a repeat rule of an unknown kind, --base with no value after it, and
// the two answer options given together.
void TestCommandLine::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("unknown option") << QStringList{"day", "--colour", "red"};
    QTest::newRow("bad date") << QStringList{"day", "2026-13-45"};
    QTest::newRow("jobs without period") << QStringList{"jobs"};
    QTest::newRow("bad completed") << QStringList{"jobs", "--from", "2026-01-01", "--to", "2026-01-02", "--completed", "5"};
    QTest::newRow("job without id") << QStringList{"job", "done"};
    QTest::newRow("bad rule") << QStringList{"job", "add", "--title", "x", "--repeat", "hourly:1"};
    QTest::newRow("option without value") << QStringList{"day", "--base"};
    QTest::newRow("yes and no") << QStringList{"day", "--yes", "--no"};
}

void TestCommandLine::usageErrors() {
    QFETCH(QStringList, arguments);
    TTestHome home;
    home.CreateBase();
    const TResult result = Run(home, arguments);
    QCOMPARE(result.Code, 2);
    QVERIFY2(result.Err.startsWith(QStringLiteral("Неверный вызов: ")), qPrintable(result.Err));
    // The message and where the usage is, not the whole usage.
    const QStringList lines = result.Err.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1], QStringLiteral("Подробнее: zaro --help"));
    QVERIFY(lines[2].isEmpty());
}

void TestCommandLine::wrongCallOfTheProgramPointsToHelp_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("command") << QStringList{"jobs", "--from", "2026-12-02", "--to", "2026-12-01"}
                             << "Неверный вызов: начало периода позже его конца";
    QTest::newRow("window") << QStringList{"--base"} << "Неверный вызов: у параметра --base нет значения";
}

// Runs the real binary, because a call with no command at all goes through the program's entry
// rather than the command handler. The whole of stderr must equal the message followed by the help
// line, and nothing may reach stdout.
void TestCommandLine::wrongCallOfTheProgramPointsToHelp() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TTestHome home;
    home.CreateBase();
    QProcess zaro;
    // The window's side would otherwise remark on a missing runtime folder first.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.Path());
    zaro.setProcessEnvironment(environment);
    zaro.start(QStringLiteral(ZARO_BINARY), QStringList{"--home", home.Path()} + arguments);
    // A run that hangs past 30 seconds fails here instead of blocking the suite.
    QVERIFY(zaro.waitForFinished(30000));
    QCOMPARE(zaro.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zaro.exitCode(), 2);
    QVERIFY(zaro.readAllStandardOutput().isEmpty());
    QCOMPARE(QString::fromUtf8(zaro.readAllStandardError()), message + QStringLiteral("\nПодробнее: zaro --help\n"));
}

// No base is created, so opening the configured base file must fail with 1, naming its full path.
void TestCommandLine::missingBaseFails() {
    SKIP_ON_SERVER("a base file that is not there");
    TTestHome home;
    const TResult result = Run(home, {"day"});
    QCOMPARE(result.Code, 1);
    QVERIFY2(result.Err.contains(QStringLiteral("Ошибка при открытии файла: ") + home.Path(QStringLiteral("data/qel.zaro"))),
             qPrintable(result.Err));
    // A failed open must not leave an empty base file behind.
    QVERIFY(!QFile::exists(home.Path(QStringLiteral("data/qel.zaro"))));
}

void TestCommandLine::demoBaseDay() {
    TTestHome home;
    home.NameEmptyBase();
    // A second plain create over the demo base must be refused.
    QCOMPARE(Run(home, {"base", "create", "--demo"}).Code, 0);
    QCOMPARE(Run(home, {"base", "create"}).Code, 1);  // never over an existing base
    const TResult day = Run(home, {"day", "--json"});
    QCOMPARE(day.Code, 0);
    const QJsonObject json = QJsonDocument::fromJson(day.Out.toUtf8()).object();
    QCOMPARE(json["JobDate"].toString(), QStringLiteral("2026-12-09"));
    const QJsonArray placed = json["Placed"].toArray();
    QVERIFY(placed.size() >= 4);
    QStringList starts;
    // Every placed job needs a real id and a lane inside its lane count. The starts are gathered
    // to check their order.
    for (const auto& value : placed) {
        const QJsonObject job = value.toObject();
        QVERIFY(job["IDJob"].toInt() > 0);
        QVERIFY(job["Lane"].toInt() < job["LaneCount"].toInt());
        starts << job["Start"].toString();
    }
    // Sorting a copy and comparing proves the output is already in start order. "HH:MM" text sorts
    // the same as the times do, for example "09:00" before "10:30".
    QStringList sorted = starts;
    sorted.sort();
    QCOMPARE(starts, sorted);
    QVERIFY(starts.contains(QStringLiteral("09:00")));  // the Wednesday meeting of the weekly series
    QCOMPARE(json["Other"].toArray().size(), 1);           // the 5-minute job is too short for the column
    // TotalJobs counts the placed jobs and the ones outside the column, so it is at least placed
    // plus the one short job.
    QVERIFY(json["TotalJobs"].toInt() >= placed.size() + 1);
}

void TestCommandLine::dayWithBaseKeepsTheDaySettings_data() {
    QTest::addColumn<bool>("namedBase");
    QTest::newRow("configured base") << false;
    QTest::newRow("--base") << true;
}

// A command naming its base may leave the settings file unread, but the day is laid out by the
// shortest job the day column shows, which is kept there.
void TestCommandLine::dayWithBaseKeepsTheDaySettings() {
    QFETCH(bool, namedBase);
    TTestHome home;
    home.NameEmptyBase();
    QCOMPARE(Run(home, {"base", "create", "--demo"}).Code, 0);
    {
        QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
        // One minute is below the demo's 5-minute job, so that job now qualifies for the column.
        ini.setValue(QStringLiteral("Defaults/MinJobDurationForShowInWorkDay"), QStringLiteral("00:01:00"));
    }
    QStringList arguments{"day", "--json"};
    // The second row names the base explicitly instead of relying on the configured one.
    if (namedBase) arguments << "--base" << home.BaseAddress();
    const TResult day = Run(home, arguments);
    QCOMPARE(day.Code, 0);
    const QJsonObject json = QJsonDocument::fromJson(day.Out.toUtf8()).object();
    // The 5-minute job, too short for the column by default, now stands in it.
    QCOMPARE(json["Other"].toArray().size(), 0);
}

void TestCommandLine::jobLifecycle() {
    TTestHome home;
    home.CreateBase();
    const TResult added = Run(home, {"job", "add", "--title", "Позвонить", "--date", "2026-12-10", "--start", "10:30",
                                     "--plan", "0:45", "--remind", "2"});
    QCOMPARE(added.Code, 0);
    // job add prints the new id on stdout. Trimming drops the trailing newline.
    const QString id = added.Out.trimmed();
    TdmMain& data = home.Data(false);
    // Opens the same base file the command used, so the rows can be read directly after each
    // command.
    QVERIFY(data.OpenDatabaseFile(data.Settings().GetDatabase()));
    QCOMPARE(data.SelectValue("select count(*) from Reminder where FIDJob=?", {id.toInt()}).toInt(), 1);
    QCOMPARE(Run(home, {"job", "set", id, "--start", "11:00"}).Code, 0);
    QCOMPARE(data.SelectValue("select TimePlanStart from Job where IDJob=?", {id.toInt()}).toDouble(), EncodeTime(11, 0));
    QCOMPARE(Run(home, {"job", "done", id}).Code, 0);
    // done without --fact records the planned 0:45 as the time actually spent.
    QCOMPARE(data.SelectValue("select TimeFactExecution from Job where IDJob=?", {id.toInt()}).toDouble(), EncodeTime(0, 45));
    QCOMPARE(data.SelectValue("select Completed from Job where IDJob=?", {id.toInt()}).toInt(), 1);
    QCOMPARE(Run(home, {"job", "delete", id}).Code, 0);
    QCOMPARE(data.SelectValue("select count(*) from Job").toInt(), 0);
    QCOMPARE(data.SelectValue("select count(*) from Reminder").toInt(), 0);
    // A second delete of the same id ends with 1 and a not-found message that names the id.
    const TResult missing = Run(home, {"job", "delete", id});
    QCOMPARE(missing.Code, 1);
    QCOMPARE(missing.Err.trimmed(), QStringLiteral("Дело %1 не найдено.").arg(id));
}

// The titles carry an apostrophe and a percent sign, both special in SQL text and LIKE patterns,
// so the filter must treat them literally. "*50%*" must match "Скидка 50%" but not "Скидка 500".
// "*отчет*" must match "Отчёт", so е and ё compare alike, and "*o'brien*" must match regardless of
// case.
void TestCommandLine::jobListFilterIsText() {
    TTestHome home;
    home.CreateBase();
    for (const char* title : {"Отчёт O'Brien", "Скидка 50%", "Скидка 500", "звонок"})
        QCOMPARE(Run(home, {"job", "add", "--title", QString::fromUtf8(title), "--date", "2026-12-09"}).Code, 0);
    auto titles = [&](const QString& filter) {
        const TResult result = Run(home, {"jobs", "--from", "2026-12-01", "--to", "2026-12-31", "--filter", filter, "--json"});
        QStringList names;
        for (const auto& value : QJsonDocument::fromJson(result.Out.toUtf8()).array())
            names << value.toObject()["PlanJob"].toString();
        return names;
    };
    QCOMPARE(titles(QStringLiteral("*o'brien*")), QStringList{QStringLiteral("Отчёт O'Brien")});
    QCOMPARE(titles(QStringLiteral("*50%*")), QStringList{QStringLiteral("Скидка 50%")});
    QCOMPARE(titles(QStringLiteral("*отчет*")), QStringList{QStringLiteral("Отчёт O'Brien")});
    // This filter ends with 1, not with the usage code 2.
    const TResult shortFilter = Run(home, {"jobs", "--from", "2026-12-01", "--to", "2026-12-31", "--filter", "*ab*"});
    QCOMPARE(shortFilter.Code, 1);
    const TResult csv = Run(home, {"jobs", "--from", "2026-12-01", "--to", "2026-12-31", "--csv"});
    QVERIFY(csv.Out.startsWith(QStringLiteral("IDJob,JobDate,")));
    // Either form is accepted: the field may or may not be quoted.
    QVERIFY(csv.Out.contains(QStringLiteral("\"Отчёт O'Brien\"")) || csv.Out.contains(QStringLiteral(",Отчёт O'Brien,")));
}

// With --yes the task is marked complete and reports 100 percent. With --no, or with no answer
// option, it stays at 0.
void TestCommandLine::questionsAnsweredByOptions_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("percent");
    QTest::newRow("yes") << "--yes" << 100;
    QTest::newRow("no") << "--no" << 0;
    QTest::newRow("least change") << "" << 0;
}

void TestCommandLine::questionsAnsweredByOptions() {
    QFETCH(QString, answer);
    QFETCH(int, percent);
    TTestHome home;
    home.CreateBase();
    const QString task = Run(home, {"task", "add", "--name", "Отчёт"}).Out.trimmed();
    const QString job = Run(home, {"job", "add", "--title", "Написать", "--task", task, "--plan", "1:00"}).Out.trimmed();
    QStringList done{"job", "done", job};
    if (!answer.isEmpty()) done << answer;
    const TResult result = Run(home, done);
    QCOMPARE(result.Code, 0);
    // The question is still written to stderr even when an option answers it.
    QVERIFY(result.Err.contains(QStringLiteral("Пометить задачу Отчёт завершенной?")));
    const TResult tasks = Run(home, {"tasks", "--json"});
    QCOMPARE(QJsonDocument::fromJson(tasks.Out.toUtf8()).array().at(0).toObject()["Percent"].toInt(), percent);
}

// A parent task takes no jobs. A task with a job cannot be deleted, and neither can its parent, so
// the child stays the one leaf task.
void TestCommandLine::taskWithJobsIsNotDeleted() {
    TTestHome home;
    home.CreateBase();
    const QString parent = Run(home, {"task", "add", "--name", "Проект"}).Out.trimmed();
    const QString child = Run(home, {"task", "add", "--name", "Этап", "--parent", parent}).Out.trimmed();
    QCOMPARE(Run(home, {"job", "add", "--title", "Работа", "--task", parent}).Code, 1);  // not on a parent task
    QCOMPARE(Run(home, {"job", "add", "--title", "Работа", "--task", child}).Code, 0);
    const TResult refused = Run(home, {"task", "delete", child});
    QCOMPARE(refused.Code, 1);
    QCOMPARE(refused.Err.trimmed(), QStringLiteral("У задачи есть дела, удалить её нельзя."));
    QCOMPARE(Run(home, {"task", "delete", parent}).Code, 1);
    const TResult leaves = Run(home, {"tasks", "--leaves", "--json"});
    QCOMPARE(QJsonDocument::fromJson(leaves.Out.toUtf8()).array().size(), 1);
}

// The rule weekly:1:1,3,5 starting Monday 2026-12-07 gives Mon 7, Wed 9, Fri 11, Mon 14, Wed 16
// and Fri 18. That is the one job on Friday the 18th and six jobs in the listed range.
void TestCommandLine::repeatingJobGeneratesCopies() {
    TTestHome home;
    home.CreateBase();
    QCOMPARE(Run(home, {"job", "add", "--title", "Планёрка", "--date", "2026-12-07", "--start", "09:00", "--plan", "0:30",
                        "--repeat", "weekly:1:1,3,5"})
                 .Code,
             0);
    // Looking at a later day brings the copies up to it.
    const TResult friday = Run(home, {"day", "2026-12-18", "--json"});
    QCOMPARE(friday.Code, 0);
    const QJsonArray placed = QJsonDocument::fromJson(friday.Out.toUtf8()).object()["Placed"].toArray();
    QCOMPARE(placed.size(), 1);
    QCOMPARE(placed[0].toObject()["PlanJob"].toString(), QStringLiteral("Планёрка"));
    const TResult list = Run(home, {"jobs", "--from", "2026-12-07", "--to", "2026-12-18", "--json"});
    QCOMPARE(QJsonDocument::fromJson(list.Out.toUtf8()).array().size(), 6);
}

// Each row drops the table that the given command needs; "day" with no date still needs Config.
void TestCommandLine::damagedBaseFails_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("day without jobs") << "drop table Job" << QStringList{"day", "2026-12-09"};
    QTest::newRow("list without jobs") << "drop table Job" << QStringList{"jobs", "--from", "2026-12-01", "--to", "2026-12-31"};
    QTest::newRow("tasks without tasks") << "drop table Task" << QStringList{"tasks", "--json"};
    QTest::newRow("job done without jobs") << "drop table Job" << QStringList{"job", "done", "1"};
    QTest::newRow("day without settings") << "drop table Config" << QStringList{"day"};
}

// The failure must come from the damaged base, with code 1 and a message, and must not be reported
// as a wrong call.
void TestCommandLine::damagedBaseFails() {
    QFETCH(QString, damage);
    QFETCH(QStringList, arguments);
    TTestHome home;
    home.CreateBase();
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(data.Settings().GetDatabase()));
    data.ExecSQL(damage);
    const TResult result = Run(home, arguments);
    QCOMPARE(result.Code, 1);
    QVERIFY(!result.Err.trimmed().isEmpty());
    QVERIFY2(!result.Err.startsWith(QStringLiteral("Неверный вызов")), qPrintable(result.Err));
}

void TestCommandLine::failedCopiesFailTheListing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("day") << QStringList{"day", "2027-03-03", "--json"};
    QTest::newRow("jobs") << QStringList{"jobs", "--from", "2026-12-01", "--to", "2027-03-31", "--json"};
}

// The weekly Monday/Wednesday series must be extended up to the requested dates. Every insert into
// Job is refused, so producing the copies fails.
void TestCommandLine::failedCopiesFailTheListing() {
    QFETCH(QStringList, arguments);
    TTestHome home;
    home.CreateBase();
    QCOMPARE(Run(home, {"job", "add", "--title", "Планёрка", "--date", "2026-12-07", "--repeat", "weekly:1:1,3"}).Code, 0);
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(data.Settings().GetDatabase()));
    // Storing a copy fails as on a full disk.
    AddRefusingTrigger(data, "NoRoom", "before insert", "Job", "database or disk is full");
    const TResult result = Run(home, arguments);
    QCOMPARE(result.Code, 1);
    // Nothing partial may be printed when the copies could not be made.
    QCOMPARE(result.Out, QString());
    QVERIFY2(result.Err.contains(QStringLiteral("Повторяющиеся дела не созданы")), qPrintable(result.Err));
}

// The trigger refuses any delete from Job, so clearing the repeat of the whole series cannot
// remove its copies. The command must end with 1, print no success line and leave the job count
// unchanged.
void TestCommandLine::refusedRepeatRemovalFails() {
    TTestHome home;
    home.CreateBase();
    QCOMPARE(Run(home, {"job", "add", "--title", "Планёрка", "--date", "2026-12-09", "--repeat", "daily:1"}).Code, 0);
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(data.Settings().GetDatabase()));
    const int first = data.SelectValue(QStringLiteral("select min(IDJob) from Job")).toInt();
    const int copies = data.SelectValue(QStringLiteral("select count(*) from Job")).toInt();
    AddRefusingTrigger(data, "Kept", "before delete", "Job", "disk I/O error");
    const TResult result = Run(home, {"job", "set", QString::number(first), "--series", "--clear-repeat"});
    QCOMPARE(result.Code, 1);
    QVERIFY2(!result.Out.contains(QStringLiteral("Повторение удалено")), qPrintable(result.Out));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(), copies);
}

namespace {
// Every row of every table, to see that a refused call wrote nothing.
QString Snapshot(const QString& address) {
    QString dump;
    {
        // The address decides the driver, a server base or an SQLite file. The separate "snapshot"
        // connection keeps this read apart from other connections.
        const bool server = TPgConnection::IsServerAddress(address);
        QSqlDatabase base = QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                                      QStringLiteral("snapshot"));
        if (server)
            ApplyPgAddress(base, address);
        else
            base.setDatabaseName(address);
        // An unopenable base yields this fixed text instead of a dump.
        if (!base.open()) return QStringLiteral("not opened");
        // Table names are sorted so two dumps of the same base compare equal.
        QSqlQuery tables(server ? QStringLiteral("select tablename from pg_tables where schemaname='public' order by 1")
                                : QStringLiteral("select name from sqlite_master where type='table' order by name"),
                         base);
        QStringList names;
        while (tables.next()) names << tables.value(0).toString();
        for (const QString& name : names) {
            QSqlQuery rows(QStringLiteral("select * from \"%1\"").arg(name), base);
            // Each table name stands on its own line, followed by all its values, each ended by
            // '|'.
            dump += name + QLatin1Char('\n');
            while (rows.next())
                for (int i = 0; i < rows.record().count(); ++i) dump += rows.value(i).toString() + QLatin1Char('|');
        }
    }
    // The inner block has already destroyed the database handle and queries, which must be gone
    // before the connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("snapshot"));
    return dump;
}
}  // namespace

// JOB and TASK are placeholders for the ids created in the test. Every row is refused with 2 as a
// wrong call, except a well-formed --task naming a task that does not exist, which fails with 1.
void TestCommandLine::badCallsChangeNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::newRow("extra word") << QStringList{"job", "delete", "JOB", "30"} << 2;
    QTest::newRow("extra word in a list") << QStringList{"jobs", "all", "--from", "2026-12-01", "--to", "2026-12-31"} << 2;
    QTest::newRow("extra word after a task") << QStringList{"task", "delete", "TASK", "5"} << 2;
    QTest::newRow("option as a value") << QStringList{"job", "set", "JOB", "--title", "--date", "2026-12-10"} << 2;
    QTest::newRow("empty base") << QStringList{"--base", "", "job", "delete", "JOB"} << 2;
    QTest::newRow("task not a number") << QStringList{"job", "set", "JOB", "--task", "abc"} << 2;
    QTest::newRow("task not there") << QStringList{"job", "set", "JOB", "--task", "99999"} << 1;
    QTest::newRow("plan past a day") << QStringList{"job", "set", "JOB", "--plan", "25:00"} << 2;
    QTest::newRow("negative plan") << QStringList{"job", "set", "JOB", "--plan", "-0:30"} << 2;
    QTest::newRow("negative fact") << QStringList{"job", "done", "JOB", "--fact", "-1:00"} << 2;
    QTest::newRow("negative effort") << QStringList{"task", "set", "TASK", "--effort", "-2:00"} << 2;
    QTest::newRow("impossible yearly date") << QStringList{"job", "set", "JOB", "--repeat", "yearly:2:30"} << 2;
    QTest::newRow("until before date") << QStringList{"job", "set", "JOB", "--repeat", "daily:1", "--until", "2026-12-01"} << 2;
    QTest::newRow("until without repeat") << QStringList{"job", "set", "JOB", "--until", "2027-01-01"} << 2;
    QTest::newRow("day with a time") << QStringList{"day", "2026-12-13T10:00"} << 2;
    QTest::newRow("date before 1900") << QStringList{"job", "set", "JOB", "--date", "1899-12-31"} << 2;
    QTest::newRow("absurd year") << QStringList{"job", "set", "JOB", "--date", "12026-12-31"} << 2;
    QTest::newRow("signed year") << QStringList{"job", "set", "JOB", "--date", "+2026-12-31"} << 2;
}

void TestCommandLine::badCallsChangeNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    TTestHome home;
    home.CreateBase();
    // A task with effort and a job on it give the set, done and delete calls real rows to act on.
    const QString task = Run(home, {"task", "add", "--name", "Отчёт", "--effort", "10:00"}).Out.trimmed();
    const QString job = Run(home, {"job", "add", "--title", "Написать", "--date", "2026-12-09", "--task", task}).Out.trimmed();
    QVERIFY(task.toInt() > 0 && job.toInt() > 0);
    // Puts the real ids in place of the placeholders, for example "JOB" becomes the job's id.
    arguments.replaceInStrings(QStringLiteral("JOB"), job).replaceInStrings(QStringLiteral("TASK"), task);
    // The whole base is captured before the call and compared after it; stdout must also stay
    // empty.
    const QString before = Snapshot(home.BaseAddress());
    const TResult result = Run(home, arguments);
    QCOMPARE(result.Code, code);
    QVERIFY(!result.Err.isEmpty());
    QCOMPARE(result.Out, QString());
    QCOMPARE(Snapshot(home.BaseAddress()), before);
}

// The relative name is resolved against the current directory when the command runs. The output
// reports the absolute path.
void TestCommandLine::relativeBaseIsInCurrentDirectory() {
    SKIP_ON_SERVER("a relative file name");
    TTestHome home;
    QVERIFY(QDir(home.Path()).mkdir(QStringLiteral("work")));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home.Path(QStringLiteral("work"))));
    const TResult created = Run(home, {"--base", "mine.zaro", "base", "create"});
    // The previous directory is restored before any check, because a failing QCOMPARE returns at
    // once and would leave the directory changed.
    QDir::setCurrent(previous);
    QCOMPARE(created.Code, 0);
    QCOMPARE(created.Out.trimmed(), home.Path(QStringLiteral("work/mine.zaro")));
    QVERIFY(QFile::exists(home.Path(QStringLiteral("work/mine.zaro"))));
}

void TestCommandLine::controlCharactersNeverReachTheTerminal() {
    TTestHome home;
    home.CreateBase();
    // The title mixes escape, BEL, carriage-return and C1 characters, and the task name carries an
    // escape sequence as well.
    const QString title = QStringLiteral("Счёт\x1b]0;chmod\x07 и\rстрока\u009b");
    const QString task = Run(home, {"task", "add", "--name", QStringLiteral("Задача\x1b[2J")}).Out.trimmed();
    QCOMPARE(Run(home, {"job", "add", "--title", title, "--date", "2026-12-09", "--task", task}).Code, 0);
    const QStringList period{"jobs", "--from", "2026-12-09", "--to", "2026-12-09"};
    // Flags C0 characters other than newline, DEL, and the C1 range 0x80-0x9F.
    const auto hasControl = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            return (c.unicode() < 0x20 && c != QLatin1Char('\n')) || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
        });
    };
    for (const QStringList& call : {period, QStringList{"day", "2026-12-09"}, QStringList{"day", "2026-12-09", "--json"},
                                    QStringList{"tasks"}, QStringList{"tasks", "--leaves"}}) {
        const TResult result = Run(home, call);
        QCOMPARE(result.Code, 0);
        QVERIFY2(!hasControl(result.Out), qPrintable(call.join(' ')));
    }
    // Plain output shows each control character as \xHH in upper-case hex, so CR reads \x0D and
    // 0x9B reads \x9B. The task name follows in brackets.
    QVERIFY(Run(home, period).Out.contains(QStringLiteral("Счёт\\x1B]0;chmod\\x07 и\\x0Dстрока\\x9B [Задача\\x1B[2J]")));
    const TResult json = Run(home, period + QStringList{"--json"});
    QVERIFY(!hasControl(json.Out));
    // The JSON output holds no raw control characters, yet parses back to the original title, so
    // they must be carried as escapes.
    QCOMPARE(QJsonDocument::fromJson(json.Out.toUtf8()).array().at(0).toObject()["PlanJob"].toString(), title);
    const TResult tasks = Run(home, {"tasks", "--json"});
    QCOMPARE(QJsonDocument::fromJson(tasks.Out.toUtf8()).array().at(0).toObject()["NameTask"].toString(),
             QStringLiteral("Задача\x1b[2J"));
    // A bare carriage return splits a record in a spreadsheet unless the field is quoted.
    const TResult csv = Run(home, period + QStringList{"--csv"});
    QVERIFY2(csv.Out.contains(QLatin1Char('"') + title + QLatin1Char('"')), qPrintable(csv.Out));
}

void TestCommandLine::fullOutputFails() {
    TTestHome home;
    home.CreateBase();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Run(home, {"job", "add", "--title", QStringLiteral("Дело %1").arg(i), "--date", "2026-12-09"}).Code, 0);
    // The third pass gives neither --json nor --csv. Writes to /dev/full fail for lack of space,
    // and each format must then end with 1 and say so on stderr.
    for (const QString& format : {QStringLiteral("--json"), QStringLiteral("--csv"), QStringLiteral("--no")}) {
        QProcess zaro;
        zaro.setStandardOutputFile(QStringLiteral("/dev/full"));
        zaro.start(QStringLiteral(ZARO_BINARY),
                   {"--home", home.Path(), "jobs", "--from", "2026-12-01", "--to", "2026-12-31", format});
        QVERIFY(zaro.waitForFinished(30000));
        QCOMPARE(zaro.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zaro.exitCode(), 1);
        QVERIFY(QString::fromUtf8(zaro.readAllStandardError()).contains(QStringLiteral("Результат не записан")));
    }
}

// The titles and task name contain an escape character, a comma and quotes, the cases where output
// escaping matters. Process output must match in-process output byte for byte.
void TestCommandLine::programWritesWhatTheCommandWrites() {
    TTestHome home;
    home.CreateBase();
    const QString task = Run(home, {"task", "add", "--name", QStringLiteral("Отчёт \"годовой\"")}).Out.trimmed();
    for (const char* title : {"Счёт\x1b[31m", "Запятая, и \"кавычки\"", "Обычное дело"})
        QCOMPARE(Run(home, {"job", "add", "--title", QString::fromUtf8(title), "--date", "2026-12-09", "--plan", "1:30",
                            "--task", task})
                     .Code,
                 0);
    // The program writes straight to its file; in-process runs go through text.
    for (const QString& format : {QStringLiteral("--json"), QStringLiteral("--csv")}) {
        const QStringList call{"jobs", "--from", "2026-12-01", "--to", "2026-12-31", format};
        QProcess zaro;
        zaro.start(QStringLiteral(ZARO_BINARY), QStringList{"--home", home.Path()} + call);
        QVERIFY(zaro.waitForFinished(30000));
        QCOMPARE(zaro.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(zaro.readAllStandardOutput()), Run(home, call).Out);
    }
    const TResult json = Run(home, {"jobs", "--from", "2026-12-01", "--to", "2026-12-31", "--json"});
    QJsonParseError error;
    const QJsonArray jobs = QJsonDocument::fromJson(json.Out.toUtf8(), &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(jobs.size(), 3);
    // --plan 1:30 comes back as "01:30", and the task name keeps its quotes.
    QCOMPARE(jobs[0].toObject()["TimePlanExecution"].toString(), QStringLiteral("01:30"));
    QCOMPARE(jobs[0].toObject()["NameTask"].toString(), QStringLiteral("Отчёт \"годовой\""));
}

// --help must exit with 0 and mention the window's --no-splash option.
void TestCommandLine::helpNamesTheWindowOption() {
    QProcess zaro;
    zaro.start(QStringLiteral(ZARO_BINARY), {"--help"});
    QVERIFY(zaro.waitForFinished(30000));
    QCOMPARE(zaro.exitCode(), 0);
    QVERIFY(QString::fromUtf8(zaro.readAllStandardOutput()).contains(QStringLiteral("--no-splash")));
}

// Creates a QCoreApplication without a GUI. The .moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
