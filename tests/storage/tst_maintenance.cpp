/*
 * Exercises the maintenance done when a base is opened or rebuilt: the version gate that asks once
 * before upgrading, rollback of a failed upgrade step, compaction, demo-date shifting, base
 * creation, bases read by plain SQLite tools, the deletion log added to older bases, read-only
 * opening and writes that fail for lack of space. Helpers build or inspect bases outside TdmMain:
 * MakeCollatedBase writes an older schema straight through sqlite3, MakeOldBase alters a fresh
 * base, RunPlain queries with none of the program's functions, and RawConfig and RawJobColumns
 * read through a bare TFormBaseData. Tests typically prepare a base, queue answers in home.Prompt,
 * reopen, and then compare connection state, prompt counts and file contents.
 */
#include <sqlite3.h>
#include <sys/resource.h>

#include <QtTest>
#include <csignal>

#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/UndoDeletion.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/Schema.h"
#include "storage/SqlFunctions.h"
#include "support/TestHome.h"

class TestMaintenance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionGate_data();
    void versionGate();
    void failedUpgradeStepRollsBackAndCloses();
    void compactionKeepsData();
    void failedCompactionLeavesBaseUntouched();
    void demoDatesShift();
    void demoDatesRefusedOnOrdinaryBase();
    void createBaseNeverOverwrites();
    void basesWorkInAnySqliteTool_data();
    void basesWorkInAnySqliteTool();
    void declinedConversionKeepsWorkableBaseOpen();
    void olderBaseGainsTheDeletionLog_data();
    void olderBaseGainsTheDeletionLog();
    void readOnlyBaseIsViewed_data();
    void readOnlyBaseIsViewed();
    void fullDiskLeavesNothingHalfWritten();
};

// A base as the program wrote it before names lost their collation: every name column declared
// with the program's own collation, version 1.0.2 (or as given).
static QString MakeCollatedBase(TTestHome& home, const QString& version) {
    // The base always goes to data/qel.zaro in the home; the folder is made first because
    // sqlite3_open creates the file but not its directories.
    const QString path = home.Path(QStringLiteral("data/qel.zaro"));
    QDir().mkpath(home.Path(QStringLiteral("data")));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The program's functions are registered so the schema statements run as they do in the
    // program.
    RegisterSqlFunctions(db);
    // Matches PlanJob, every Name column and TextReminder declared as text; the replacement keeps
    // the name through \1, so "NameTask text" becomes "NameTask text collate RUSSIAN".
    const QRegularExpression name(QStringLiteral("\\b(PlanJob|Name\\w+|TextReminder) text\\b"));
    for (QString statement : SchemaStatements()) {
        statement.replace(name, QStringLiteral("\\1 text collate RUSSIAN"));
        // Any failing schema statement stops the whole run, since every later check assumes a
        // complete schema.
        if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("old base: %s", sqlite3_errmsg(db));
    }
    // verbase takes the given version and minverprog is set to 0.5.81; these results are not
    // checked.
    sqlite3_exec(db, QStringLiteral("update Config set NameString='%1' where codestring='verbase'; "
                                    "update Config set NameString='0.5.81' where codestring='minverprog'")
                         .arg(version).toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Runs statements on a connection that knows none of the program's functions, as another tool would.
static QString RunPlain(const QString& path, const QStringList& statements) {
    // Read-write without create, so a missing file yields "cannot open" instead of an empty new
    // base. Each statement adds the first column of its rows joined by commas, and statements are
    // joined by '|': an update then "select changes()" gives "|1".
    sqlite3* db = nullptr;
    QStringList results;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return QStringLiteral("cannot open");
    for (const QString& statement : statements) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &stmt, nullptr);
        QStringList row;
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // A statement that fails to prepare or step is reported as "error: " and the engine's
        // message in place of its rows.
        if (rc != SQLITE_DONE) row = QStringList{QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
        // Finalize is reached even when prepare failed; SQLite accepts a null statement there.
        sqlite3_finalize(stmt);
        results << row.join(QLatin1Char(','));
    }
    sqlite3_close(db);
    return results.join(QLatin1Char('|'));
}

// Reads a Config text straight from the file, past the version gate.
static QString RawConfig(const QString& path, const QString& key) {
    TFormBaseData raw;
    TScriptedPrompt prompt;
    raw.SetPrompt(&prompt);
    // A base that will not open gives a marker text, so comparisons against a version fail
    // visibly.
    if (!raw.OpenDatabaseFile(path)) return QStringLiteral("<not opened>");
    return raw.SelectValue(QStringLiteral("select NameString from Config where codestring=?"), {key}).toString();
}

// Column names are sorted; callers look them up in lower case, as "fidbasejob".
static QStringList RawJobColumns(const QString& path) {
    TFormBaseData raw;
    raw.OpenDatabaseFile(path);
    QStringList columns = raw.TableInfo(QStringLiteral("Job")).Columns.keys();
    columns.sort();
    return columns;
}

// Turns a fresh base into one of an older program: no Modified column, the old fidbaseJob instead.
static void MakeOldBase(TdmMain& data, const QString& version) {
    // The -1 and 0 values in fidbaseJob are what the upgrade must turn into Modified 1 and null;
    // an empty version removes both version rows instead of setting one.
    data.ExecSQL(QStringLiteral("alter table Job drop column Modified"));
    data.ExecSQL(QStringLiteral("alter table Job add column fidbaseJob integer"));
    data.ExecSQL(QStringLiteral("insert into Job (PlanJob, fidbaseJob) values ('изменённая копия', -1), ('обычное', 0)"));
    if (version.isEmpty())
        data.ExecSQL(QStringLiteral("delete from Config where codestring in ('verbase', 'minverprog')"));
    else
        data.SetBaseVersion(version);
}

// Columns: base version before reopening, minimum program version set (empty leaves it), queued
// answer, expected connection state, questions asked, and minverprog found afterwards. One yes
// covers both steps when no version row exists; declining closes and leaves 0.5.72; a required
// 1.0.1 closes without asking.
void TestMaintenance::versionGate_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("minProgram");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("finalMinProgram");
    const int yes = int(TMsgButton::Yes), no = int(TMsgButton::No);
    QTest::newRow("current base opens without a question") << "1.0.4" << "1.0.0" << yes << true << 0 << "1.0.0";
    QTest::newRow("no version row: both steps after one yes") << "" << "" << yes << true << 1 << "0.5.81";
    QTest::newRow("1.0.0: only the second step") << "1.0.0" << "0.5.72" << yes << true << 1 << "0.5.81";
    QTest::newRow("upgrade declined closes") << "1.0.0" << "0.5.72" << no << false << 1 << "0.5.72";
    QTest::newRow("newer program needed") << "1.0.4" << "1.0.1" << yes << false << 0 << "1.0.1";
}

void TestMaintenance::versionGate() {
    QFETCH(QString, version);
    QFETCH(QString, minProgram);
    QFETCH(int, answer);
    QFETCH(bool, open);
    QFETCH(int, questions);
    QFETCH(QString, finalMinProgram);
    TTestHome home;
    TdmMain& data = home.Data();
    // Rows at kBaseVersion keep the fresh schema; any other version turns the base into an older
    // one first.
    if (version != kBaseVersion) MakeOldBase(data, version);
    if (!minProgram.isEmpty()) data.SetMinProgramVersion(minProgram);
    // The answer is queued before Reopen; when no question comes it is simply never used.
    home.Prompt.Answers.push_back(TMsgButton(answer));
    home.Reopen();
    QCOMPARE(data.IsConnected(), open);
    QCOMPARE(home.Prompt.Questions.size(), questions);
    if (questions) {
        QCOMPARE(home.Prompt.Questions[0],
                 QStringLiteral("Для работы программы требуется обновить базу данных. Произвести обновление?"));
    }
    const QString path = home.Path(QStringLiteral("data/qel.zaro"));
    // The connection is closed so RawConfig reads the committed file, and reopened afterwards only
    // if it had been open.
    const bool wasOpen = data.IsConnected();
    data.CloseConnection();
    QCOMPARE(RawConfig(path, QStringLiteral("minverprog")), finalMinProgram);
    if (wasOpen) data.OpenDatabaseFile(path);
    if (open) {
        QCOMPARE(data.GetBaseVersion(), kBaseVersion);
        if (version != kBaseVersion) {
            QCOMPARE(home.Prompt.Messages.value(0), QStringLiteral("Обновление прошло успешно"));
            // coalesce shows a null as the word null, so "1,null" traces the -1 row to 1 and the 0
            // row to null, and the old column must be gone.
            QCOMPARE(data.SelectValue(QStringLiteral("select group_concat(coalesce(Modified, 'null')) from Job order by IDJob")).toString(),
                     QStringLiteral("1,null"));
            QVERIFY(!data.TableInfo(QStringLiteral("Job")).Columns.contains(QStringLiteral("fidbasejob")));
        }
    }
}

// A missing version row sends the base through both upgrade steps after one yes; failing the
// second must close the base with one error and no success message.
void TestMaintenance::failedUpgradeStepRollsBackAndCloses() {
    TTestHome home;
    TdmMain& data = home.Data();
    MakeOldBase(data, QString());
    data.ExecSQL(QStringLiteral("alter table Job add column Modified integer"));  // the second step will fail
    home.Prompt.Answers.push_back(TMsgButton::Yes);
    home.Reopen();
    QVERIFY(!data.IsConnected());
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY(home.Prompt.Messages.isEmpty());
    const QString path = home.Path(QStringLiteral("data/qel.zaro"));
    // The first step stays committed, the second left nothing behind.
    QCOMPARE(RawConfig(path, QStringLiteral("verbase")), QStringLiteral("1.0.0"));
    QVERIFY(RawJobColumns(path).contains(QStringLiteral("fidbasejob")));
}

void TestMaintenance::compactionKeepsData() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into Task (NameTask) values ('Годовой отчёт')"));
    // 200 rows of 500 characters, then deleted, leave free space inside the file for compaction to
    // remove.
    for (int i = 0; i < 200; ++i) data.ExecSQL(QStringLiteral("insert into Job (PlanJob) values (?)"), {QString(500, 'x')});
    data.ExecSQL(QStringLiteral("delete from Job"));
    const qint64 before = QFileInfo(data.DatabasePath()).size();
    // CompactOpenBase closes the connection, so each round reopens from the settings; a second
    // round shows that a compacted base compacts again without error or leftover .tmp files.
    for (int round = 0; round < 2; ++round) {
        QVERIFY2(data.CompactOpenBase(), qPrintable(home.Prompt.Errors.join(" ")));
        QVERIFY(!data.IsConnected());
        QVERIFY(data.OpenDatabaseFile(data.Settings().GetDatabase()));
    }
    QVERIFY(QFileInfo(data.DatabasePath()).size() < before);
    QCOMPARE(data.SelectValue(QStringLiteral("select NameTask from Task")).toString(), QStringLiteral("Годовой отчёт"));
    QCOMPARE(data.GetBaseVersion(), kBaseVersion);
    QVERIFY(home.Prompt.Errors.isEmpty());
    QCOMPARE(QDir(home.Path(QStringLiteral("data"))).entryList({"*.tmp"}, QDir::Files).size(), 0);
}

// The connection is closed and the bytes captured first; CompactBase must then fail with exactly
// one error and leave the source identical and still openable.
void TestMaintenance::failedCompactionLeavesBaseUntouched() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into Task (NameTask) values ('остаётся')"));
    const QString path = data.DatabasePath();
    data.CloseConnection();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // A destination that cannot be written makes the compaction fail.
    QVERIFY(!data.CompactBase(path, home.Path(QStringLiteral("no/such/folder/x.zaro")), QString()));
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QVERIFY(data.OpenDatabaseFile(path));
    QCOMPARE(data.SelectValue(QStringLiteral("select NameTask from Task")).toString(), QStringLiteral("остаётся"));
}

void TestMaintenance::demoDatesShift() {
    TTestHome home;
    TdmMain& data = home.Data();
    // TClock::SetNow fixes the current moment at 0.4 of a day after this date, so the date shift
    // does not depend on the real clock.
    const double today = EncodeDate(2026, 12, 10);  // a Thursday
    TClock::SetNow(today + 0.4);
    const double wednesday = EncodeDate(2026, 11, 18);  // three weeks back
    // This Config row with NumericConfig 1 is what UpdateDemoDates checks for; the next test omits
    // it and nothing moves.
    data.ExecSQL(QStringLiteral("insert into Config (codestring, NumericConfig) values ('demobase', 1)"));
    // Every stored date moves 14 days, a whole number of weeks so weekdays keep: wednesday becomes
    // wednesday + 14 and wednesday − 2 becomes wednesday + 12, while the third row's null JobDate
    // stays null.
    data.ExecSQL(QStringLiteral("insert into Job (JobDate, JobSettingDate) values (?, ?), (?, ?), (null, ?)"),
                 {wednesday, wednesday - 2, wednesday + 3, wednesday, wednesday});
    // The half-day on DateSettingDate survives as wednesday + 14.5; the zero DateFactStart, like
    // Periodicity's zero DateEnd, is left at 0.
    data.ExecSQL(QStringLiteral("insert into Task (DateSettingDate, DatePlanCompletion, DateFactStart) values (?, ?, 0)"),
                 {wednesday + 0.5, wednesday + 10});
    data.ExecSQL(QStringLiteral("insert into Periodicity (DateBegin, DateEnd) values (?, 0)"), {wednesday});
    data.ExecSQL(QStringLiteral("insert into Reminder (DateTimeReminder) values (?)"), {wednesday + 0.375});
    // The holiday moves with the dates, 25.12.2025 plus 14 days giving 8.1.2026; the type 2 event
    // keeps 1980 and the event with year 0 keeps 1.1.0.
    data.ExecSQL(QStringLiteral("insert into Events (NameEvent, DayEvent, MonthEvent, YearEvent, TypeofEvent) values "
                                "('праздник', 25, 12, 2025, 1), ('день рождения', 25, 12, 1980, 2), ('без года', 1, 1, 0, 1)"));
    data.UpdateDemoDates();
    QCOMPARE(home.Prompt.Messages, QStringList{QStringLiteral("Обновление дат произведено успешно.")});
    auto jobs = data.OpenSQL(QStringLiteral("select * from Job order by IDJob"));
    QCOMPARE(jobs->AsFloat(QStringLiteral("JobDate")), wednesday + 14);
    QCOMPARE(jobs->AsFloat(QStringLiteral("JobSettingDate")), wednesday + 12);
    jobs->Next();
    QCOMPARE(jobs->AsFloat(QStringLiteral("JobDate")), wednesday + 17);
    jobs->Next();
    QVERIFY(jobs->IsNull(QStringLiteral("JobDate")));
    auto task = data.OpenSQL(QStringLiteral("select * from Task"));
    QCOMPARE(task->AsFloat(QStringLiteral("DateSettingDate")), wednesday + 14.5);
    QCOMPARE(task->AsFloat(QStringLiteral("DatePlanCompletion")), wednesday + 24);
    QCOMPARE(task->AsFloat(QStringLiteral("DateFactStart")), 0.0);
    QCOMPARE(data.SelectValue(QStringLiteral("select DateEnd from Periodicity")).toDouble(), 0.0);
    QCOMPARE(data.SelectValue(QStringLiteral("select DateBegin from Periodicity")).toDouble(), wednesday + 14);
    QCOMPARE(data.SelectValue(QStringLiteral("select DateTimeReminder from Reminder")).toDouble(), wednesday + 14.375);
    QCOMPARE(data.SelectValue(QStringLiteral("select group_concat(DayEvent || '.' || MonthEvent || '.' || YearEvent, ' ') "
                                             "from Events")).toString(),
             QStringLiteral("8.1.2026 25.12.1980 1.1.0"));
}

void TestMaintenance::demoDatesRefusedOnOrdinaryBase() {
    TTestHome home;
    TdmMain& data = home.Data();
    // With no demo row in Config, UpdateDemoDates only reports and the JobDate keeps its value.
    data.ExecSQL(QStringLiteral("insert into Job (JobDate) values (?)"), {EncodeDate(2026, 1, 1)});
    data.UpdateDemoDates();
    QCOMPARE(home.Prompt.Messages,
             QStringList{QStringLiteral("Эта база не демонстрационная, обновление дат не произведено")});
    QCOMPARE(data.SelectValue(QStringLiteral("select JobDate from Job")).toDouble(), EncodeDate(2026, 1, 1));
}

void TestMaintenance::createBaseNeverOverwrites() {
    TTestHome home;
    TdmMain& data = home.Data(false);
    // A relative path works for both creating and opening; the new base carries the current
    // version.
    QVERIFY(data.CreateBase(QStringLiteral("bases/new")));
    QVERIFY(data.OpenDatabaseFile(QStringLiteral("bases/new")));
    QCOMPARE(data.GetBaseVersion(), kBaseVersion);
    data.ExecSQL(QStringLiteral("insert into Task (NameTask) values ('важная')"));
    data.CloseConnection();
    // Creating over an existing base must fail with the creation error and leave the earlier Task
    // row in place.
    QVERIFY(!data.CreateBase(QStringLiteral("bases/new")));
    QVERIFY(home.Prompt.Errors.value(0).startsWith(QStringLiteral("При создании файла произошла ошибка, файл не создан")));
    QVERIFY(data.OpenDatabaseFile(QStringLiteral("bases/new")));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Task")).toInt(), 1);
}

void TestMaintenance::basesWorkInAnySqliteTool_data() {
    QTest::addColumn<QString>("version");
    // Empty version means a base made by the program; 1.0.2 means the older schema with collated
    // name columns.
    QTest::newRow("made by the program") << "";
    QTest::newRow("older base with collated names") << "1.0.2";
}

void TestMaintenance::basesWorkInAnySqliteTool() {
    QFETCH(QString, version);
    TTestHome home;
    const QString path = version.isEmpty() ? home.CreateBase() : MakeCollatedBase(home, version);
    // The expected index count comes from the schema itself, so adding an index does not break the
    // comparison.
    const int indexes = SchemaStatements().filter(QRegularExpression(QStringLiteral("^create index"))).size();
    // A plain connection cannot even sort an older base's name column, which is what conversion
    // must remove.
    if (!version.isEmpty())
        QCOMPARE(RunPlain(path, {QStringLiteral("select NameTask from Task order by NameTask")}),
                 QStringLiteral("error: no such collation sequence: RUSSIAN"));
    // Rows with a gap at the end, so that the ids and the autonumber counter must survive.
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        RegisterSqlFunctions(db);
        // Deleting the last inserted task leaves ids 1 to 3 with the counter past 4, so the later
        // plain insert must get 5.
        sqlite3_exec(db, "insert into Task (NameTask) values ('ёлка'), ('Годовой отчёт'), ('Архив'), ('удалённая');"
                         "delete from Task where NameTask='удалённая';"
                         "insert into Project (NameProject) values ('Яблоко'), ('арбуз'), ('Банан');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Yes accepts the conversion an older base asks for; a fresh base asks nothing and the answer
    // stays unused.
    home.Prompt.Answers.push_back(TMsgButton::Yes);
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(path));
    QCOMPARE(data.GetBaseVersion(), kBaseVersion);
    QCOMPARE(home.Prompt.Errors, QStringList());
    // The program still orders names as a Russian reader expects.
    auto projects = data.OpenProjects(QString());
    QStringList names;
    for (; !projects->Eof(); projects->Next()) names << projects->AsString(QStringLiteral("NameProject"));
    // Program ordering ignores case: арбуз, Банан, Яблоко.
    QCOMPARE(names, (QStringList{"арбуз", "Банан", "Яблоко"}));
    data.CloseConnection();

    // Trace: the update prints nothing, changes() gives 1, plain code-point order puts capital Б
    // and Я before lowercase а, ids stay 1,2,3, the insert gets 5, indexes match the schema, no
    // stored SQL names a collation, integrity is ok, and a converted base keeps minverprog 0.5.81.
    QCOMPARE(RunPlain(path, {QStringLiteral("update Task set Note='проверено' where NameTask='Годовой отчёт'"),
                             QStringLiteral("select changes()"),
                             QStringLiteral("select NameProject from Project order by NameProject"),
                             QStringLiteral("select group_concat(IDTask) from Task"),
                             QStringLiteral("insert into Task (NameTask) values ('новая')"),
                             QStringLiteral("select max(IDTask) from Task"),
                             QStringLiteral("select count(*) from sqlite_master where type='index'"),
                             QStringLiteral("select count(*) from sqlite_master where sql like '%collate%'"),
                             QStringLiteral("pragma integrity_check"),
                             QStringLiteral("select NameString from Config where codestring='minverprog'")}),
             QStringLiteral("|1|Банан,Яблоко,арбуз|1,2,3||5|%1|0|ok|%2")
                 .arg(indexes)
                 .arg(version.isEmpty() ? kMinProgramVersion : QStringLiteral("0.5.81")));
}

void TestMaintenance::declinedConversionKeepsWorkableBaseOpen() {
    TTestHome home;
    const QString path = MakeCollatedBase(home, QStringLiteral("1.0.2"));
    // Declining conversion still opens the base, which stays at 1.0.2 and answers queries.
    home.Prompt.Answers.push_back(TMsgButton::No);
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(path));
    QCOMPARE(home.Prompt.Questions.size(), 1);
    QCOMPARE(data.GetBaseVersion(), QStringLiteral("1.0.2"));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Task")).toInt(), 0);
}

void TestMaintenance::olderBaseGainsTheDeletionLog_data() {
    QTest::addColumn<bool>("upgrade");
    QTest::newRow("upgraded") << true;
    QTest::newRow("upgrade declined") << false;
}

void TestMaintenance::olderBaseGainsTheDeletionLog() {
    QFETCH(bool, upgrade);
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("drop table DeletionLog"));
    data.SetBaseVersion(QStringLiteral("1.0.3"));
    data.ExecSQL(QStringLiteral("insert into Customer (NameCustomer) values ('Ромашка')"));
    // The new customer's id, used later to delete it and to check what DeleteCustomer returns.
    const int customer = static_cast<int>(data.LastInsertId());
    home.Prompt.Answers.push_back(upgrade ? TMsgButton::Yes : TMsgButton::No);
    // Reopening an older base asks one question; only a yes raises the version and creates
    // DeletionLog.
    home.Reopen();
    QVERIFY(data.IsConnected());
    QCOMPARE(home.Prompt.Questions.size(), 1);
    QCOMPARE(data.GetBaseVersion(), upgrade ? kBaseVersion : QStringLiteral("1.0.3"));
    QCOMPARE(TDeletionLog::Exists(data), upgrade);
    // Without the log a deletion still deletes; it just cannot be undone.
    QCOMPARE(data.DeleteCustomer(customer), customer);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Customer")).toInt(), 0);
    QCOMPARE(TUndoDeletion::Run(data, TProgramKind::Window).Done, upgrade);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Customer")).toInt(), upgrade ? 1 : 0);
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestMaintenance::readOnlyBaseIsViewed_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("open");
    // A current base and a 1.0.2 base open read-only as they are; a 1.0.0 base needs converting,
    // so it fails with one error that mentions read-only access.
    QTest::newRow("current base") << "" << true;
    QTest::newRow("base of the last structure before: read as it is") << "1.0.2" << true;
    QTest::newRow("older base that needs converting") << "1.0.0" << false;
}

void TestMaintenance::readOnlyBaseIsViewed() {
    QFETCH(QString, version);
    QFETCH(bool, open);
    TTestHome home;
    const QString path = version.isEmpty() ? home.CreateBase() : MakeCollatedBase(home, version);
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        RegisterSqlFunctions(db);
        sqlite3_exec(db, "insert into Task (NameTask) values ('видна')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Root may write anywhere: the opening is told that this base cannot be written.
    TFormBaseData::SetWriteCheck([](const QString&) { return false; });
    TdmMain& data = home.Data(false);
    const bool opened = data.OpenDatabaseFile(path);
    TFormBaseData::SetWriteCheck({});
    QCOMPARE(opened, open);
    // No question is asked, not even about converting the 1.0.2 base, since no change could be
    // written.
    QCOMPARE(home.Prompt.Questions, QStringList());
    if (open) {
        QVERIFY(data.IsReadOnly());
        QCOMPARE(home.Prompt.Messages,
                 QStringList{QStringLiteral("База открыта только для чтения: изменения не сохранятся.")});
        QCOMPARE(data.SelectValue(QStringLiteral("select NameTask from Task")).toString(), QStringLiteral("видна"));
        try {
            // A write on a read-only base must throw EDatabaseError with the read-only message,
            // not succeed or fail silently.
            data.ExecSQL(QStringLiteral("insert into Task (NameTask) values ('нельзя')"));
            QFAIL("a write went through");
        } catch (const EDatabaseError& error) {
            QVERIFY2(error.Message().startsWith(QStringLiteral("База открыта только для чтения")),
                     qPrintable(error.Message()));
        }
    } else {
        QCOMPARE(home.Prompt.Errors.size(), 1);
        QVERIFY2(home.Prompt.Errors[0].contains(QStringLiteral("только для чтения")), qPrintable(home.Prompt.Errors[0]));
    }
    data.CloseConnection();
    // The journal mode was left alone: nothing in the file changed and no log was made beside it.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
}

void TestMaintenance::fullDiskLeavesNothingHalfWritten() {
    TTestHome home;
    TdmMain& data = home.Data();
    // 100 rows of 1000 characters push the file above 64 KiB, beyond the 48 KiB limit set below,
    // so copying it during compaction must exceed the limit.
    for (int i = 0; i < 100; ++i) data.ExecSQL(QStringLiteral("insert into Job (PlanJob) values (?)"), {QString(1000, 'x')});
    const QString path = data.DatabasePath();
    data.CloseConnection();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(before.size() > 64 * 1024);
    const QStringList filesBefore = QDir(home.Path(QStringLiteral("data"))).entryList(QDir::Files);

    // A file size limit stands in for a full disk: every write past it fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 48 * 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool created = data.CreateBase(QStringLiteral("data/new.zaro"));
    const bool compacted = data.CompactBase(path, QString(), QString());
    // The limit is restored before any check, so a failing check cannot leave the process with the
    // tight limit.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!created);
    QVERIFY(!compacted);
    // Both failures are reported, each naming the disk, and the data folder keeps exactly its
    // earlier files with the base's bytes unchanged.
    QCOMPARE(home.Prompt.Errors.size(), 2);
    for (const QString& error : home.Prompt.Errors)
        QVERIFY2(error.contains(QStringLiteral("диск"), Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(QDir(home.Path(QStringLiteral("data"))).entryList(QDir::Files), filesBefore);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);
}

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
