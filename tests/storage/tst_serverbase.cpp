/*
 * Checks that the data module gives the same answers on a local base file and on a base on a
 * PostgreSQL server. Tests of server-only behaviour skip when the test server is not ready. These
 * cover making the structure, connecting over a socket, refusing unsuitable databases, connection
 * error messages and address recognition. Every other test takes the "server" column from
 * AddEngines and opens its base through OPEN_BASE, so it runs once per engine. Those tests compare
 * sorting, LIKE, NULL placement, value types, integer casts, nested transactions, rows written
 * back through a query and a recursive tree query against one expected result.
 */
#include <QtTest>
#include <algorithm>

#include "model/DmMain.h"
#include "storage/DatabaseError.h"
#include "storage/PgConnection.h"
#include "storage/Schema.h"
#include "storage/ServerBase.h"
#include "storage/SqlFunctions.h"
#include "storage/TransactionScope.h"
#include "support/InsertRow.h"
#include "support/PgTestBase.h"
#include "support/TestHome.h"

// The same model code on a base file and on a base on a PostgreSQL server: each test that takes an
// engine runs on both and expects the same answers.
class TestServerBase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createsTheStructureAndOpens();
    void opensOverTheUnixSocket();
    void refusesADatabaseThatIsNotEmpty();
    void refusesABaseOfANewerProgram();
    void tellsWhatIsWrongWithAnAddress_data();
    void tellsWhatIsWrongWithAnAddress();
    void recognisesServerAddresses_data();
    void recognisesServerAddresses();
    void namesInRussianOrder_data();
    void namesInRussianOrder();
    void likeIgnoresCaseAndYo_data();
    void likeIgnoresCaseAndYo();
    void nullsOrderAsOnAFile_data();
    void nullsOrderAsOnAFile();
    void valuesKeepTheirKinds_data();
    void valuesKeepTheirKinds();
    void wholePartIsCutNotRounded_data();
    void wholePartIsCutNotRounded();
    void nestedTransactionsRollBack_data();
    void nestedTransactionsRollBack();
    void queryRowsAreWrittenBack_data();
    void queryRowsAreWrittenBack();
    void taskTreeInPathOrder_data();
    void taskTreeInPathOrder();
};

namespace {

// Adds a bool "server" column with two rows, false for a file and true for the server. Each test
// whose _data slot calls this runs twice, and OPEN_BASE reads the column to pick the engine.
void AddEngines() {
    QTest::addColumn<bool>("server");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// A data module on a new base of the engine asked for; skips when there is no server.
#define OPEN_BASE(home, pg, data)                                                                         \
    TTestHome home;                                                                                       \
    TPgTestBase pg;                                                                                       \
    QFETCH(bool, server);                                                                                 \
    if (server && !pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));                                      \
    TdmMain& data = home.Data(!server);                                                                   \
    if (server) {                                                                                         \
        QString error;                                                                                    \
        QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));                               \
        QVERIFY2(data.OpenDatabaseFile(pg.Address()), qPrintable(home.Prompt.Errors.join('\n')));         \
    }

// Returns the first column of every row as text, in the order the engine returns them. A query
// with no rows gives an empty list.
QStringList Column(TdmMain& data, const QString& sql, const QVariantList& params = {}) {
    QStringList values;
    auto rows = data.OpenSQL(sql, params);
    // Eof is checked before each Value, so an empty result reads nothing.
    for (; !rows->Eof(); rows->Next()) values << rows->Value(0).toString();
    return values;
}

// The names mix upper and lower case, ё and е, Latin and Cyrillic letters, a space against no
// space, and digits compared as text. Sorting and LIKE must treat all of these the same way on
// both engines.
const QStringList kNames{"Внедрение", "вёрстка", "Ёлка", "елка-2", "Zebra", "apple", "Яблоко", "юла",
                         "Анна Б", "АннаБ", "Дом 10", "Дом 9", "ИВАНОВ", "Cаша", "Саша"};

}  // namespace

// Runs on the server only. It builds the structure on an empty database, then opens it as an
// ordinary base through the same call that opens files.
void TestServerBase::createsTheStructureAndOpens() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    TTestHome home;
    TdmMain& data = home.Data(false);
    QVERIFY2(data.OpenDatabaseFile(pg.Address()), qPrintable(home.Prompt.Errors.join('\n')));
    QVERIFY(data.IsServerBase());
    // A server base is expected to report no handle.
    QCOMPARE(data.Handle(), nullptr);
    // A freshly made structure must carry exactly the version constants the program writes.
    QCOMPARE(data.GetBaseVersion(), kBaseVersion);
    QCOMPARE(data.GetMinProgramVersion(), kMinProgramVersion);
    // Keys come from the server's counters, one after another.
    const int first = InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", "Первый"}});
    const int second = InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", "Второй"}});
    // Two inserts in a row must get keys that differ by exactly one.
    QCOMPARE(second, first + 1);
    QCOMPARE(data.SelectValue(QStringLiteral("select NameCustomer from Customer where IDCustomer=?"), {second}).toString(),
             QStringLiteral("Второй"));
    // The whole run must have shown no error through the prompt.
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestServerBase::opensOverTheUnixSocket() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    const QString socketServer = qEnvironmentVariable("ZARO_TEST_PG_SOCKET");
    // The socket test needs a second address from the environment. Without it the test skips
    // instead of failing.
    if (socketServer.isEmpty()) QSKIP("ZARO_TEST_PG_SOCKET is not set: the test server has no socket address");
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    // The same database through the server's socket folder instead of the loopback port.
    QUrl url(socketServer);
    // Keeps the database path from the test address but takes the scheme, host and socket folder
    // from the socket address, so both addresses name the same database.
    url.setPath(QUrl(pg.Address()).path());
    const QString address = url.toString();
    QVERIFY(TPgConnection::IsServerAddress(address));
    TTestHome home;
    TdmMain& data = home.Data(false);
    QVERIFY2(data.OpenDatabaseFile(address), qPrintable(home.Prompt.Errors.join('\n')));
    QCOMPARE(data.GetBaseVersion(), kBaseVersion);
    // inet_server_addr() returns null when the connection is not over TCP/IP, so a result of 1
    // proves the socket was used.
    QCOMPARE(data.SelectValue(QStringLiteral("select inet_server_addr() is null")).toInt(), 1);
}

void TestServerBase::refusesADatabaseThatIsNotEmpty() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    // One unrelated table is enough to make the database count as not empty.
    QVERIFY(pg.Exec(QStringLiteral("create table Notes (Id integer)")));
    QString error;
    QVERIFY(!CreateServerBase(pg.Address(), error));
    QVERIFY2(error.contains(QStringLiteral("не пуста")), qPrintable(error));
    // Nothing of the base was made.
    TTestHome home;
    TdmMain& data = home.Data(false);
    // Creation left no structure behind, so opening must fail with the server-open error.
    QVERIFY(!data.OpenDatabaseFile(pg.Address()));
    QVERIFY2(home.Prompt.Errors.join('\n').contains(QStringLiteral("Ошибка при открытии базы на сервере")),
             qPrintable(home.Prompt.Errors.join('\n')));
}

void TestServerBase::refusesABaseOfANewerProgram() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    // Raises both the base version and the minimum program version above this program's. Opening
    // must then be refused, and the message must name the required version.
    QVERIFY(pg.Exec(QStringLiteral("update Config set NameString='99.0.0' where codestring in ('verbase', 'minverprog')")));
    TTestHome home;
    TdmMain& data = home.Data(false);
    QVERIFY(!data.OpenDatabaseFile(pg.Address()));
    QVERIFY2(home.Prompt.Errors.join('\n').contains(QStringLiteral("требуется более новая версия программы (99.0.0)")),
             qPrintable(home.Prompt.Errors.join('\n')));
}

// The user column is only tested for emptiness: any non-empty value switches to the login that
// needs a password. An empty expected text means opening must succeed.
void TestServerBase::tellsWhatIsWrongWithAnAddress_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    // An unknown database name gives the general no-connection reason.
    QTest::newRow("no such base") << QString() << QStringLiteral("zaro_no_such_base") << QString()
                                  << QStringLiteral("Нет связи с сервером базы");
    // The test server asks this login for a password; the program has none to give.
    QTest::newRow("password wanted") << QStringLiteral("asks") << QString() << QString()
                                     << QStringLiteral("Сервер базы просит пароль, а его нет");
    // A wrong password gives the same general reason as a missing base, not the password-wanted
    // one.
    QTest::newRow("wrong password") << QStringLiteral("asks") << QString() << QStringLiteral("wrong")
                                    << QStringLiteral("Нет связи с сервером базы");
    QTest::newRow("password given") << QStringLiteral("asks") << QString() << QStringLiteral("secret")
                                    << QString();
}

void TestServerBase::tellsWhatIsWrongWithAnAddress() {
    QFETCH(QString, user);
    QFETCH(QString, base);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    QUrl url(pg.Address());
    // Only the emptiness of user counts; the login used is always pg.PasswordLogin().
    if (!user.isEmpty()) url.setUserName(pg.PasswordLogin());
    // QUrl paths need the leading slash for the database name to become the path.
    if (!base.isEmpty()) url.setPath(QLatin1Char('/') + base);
    QTemporaryDir home;
    // Points libpq's password file at a name in an empty temporary folder, so the user's own
    // stored passwords cannot answer the server. PGPASSWORD then becomes the only password source.
    qputenv("PGPASSFILE", QFile::encodeName(home.filePath(QStringLiteral("none"))));
    if (password.isEmpty())
        qunsetenv("PGPASSWORD");
    else
        qputenv("PGPASSWORD", password.toUtf8());
    TTestHome program;
    TdmMain& data = program.Data(false);
    const bool opened = data.OpenDatabaseFile(url.toString());
    // Both variables are cleared before any check can return early, so a failing row leaves no
    // password in the environment for later rows.
    qunsetenv("PGPASSWORD");
    qunsetenv("PGPASSFILE");
    const QString errors = program.Prompt.Errors.join('\n');
    if (expected.isEmpty()) {
        QVERIFY2(opened, qPrintable(errors));
        return;
    }
    QVERIFY(!opened);
    // Every failure message starts with the same prefix, followed by the reason.
    QVERIFY2(errors.startsWith(QStringLiteral("Ошибка при открытии базы на сервере: ")), qPrintable(errors));
    QVERIFY2(errors.contains(expected), qPrintable(errors));
    // Neither test password may ever appear in the shown message.
    QVERIFY2(!errors.contains(QStringLiteral("secret")) && !errors.contains(QStringLiteral("wrong")), qPrintable(errors));
}

// URIs of either scheme, a service name and key=value settings count as server addresses. Relative
// and absolute paths count as files, even when a file name contains "=".
void TestServerBase::recognisesServerAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("server");
    QTest::newRow("uri") << QStringLiteral("postgresql://anna@db.example:5432/zaro?sslmode=verify-full") << true;
    QTest::newRow("short uri") << QStringLiteral("postgres://db/zaro") << true;
    QTest::newRow("service") << QStringLiteral("service=zaro") << true;
    QTest::newRow("settings") << QStringLiteral("host=db dbname=zaro") << true;
    QTest::newRow("file") << QStringLiteral("data/qel.zaro") << false;
    QTest::newRow("absolute file") << QStringLiteral("/home/anna/ZARO/qel.zaro") << false;
    QTest::newRow("file with equals") << QStringLiteral("data/a=b.zaro") << false;
}

void TestServerBase::recognisesServerAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, server);
    // The check is on the text alone; no connection is made.
    QCOMPARE(TPgConnection::IsServerAddress(address), server);
}

void TestServerBase::namesInRussianOrder_data() { AddEngines(); }

// Builds the expected order in C++ with CompareRussian. stable_sort keeps insert order for names
// that compare equal, which matches the IDCustomer tiebreak in the SQL.
void TestServerBase::namesInRussianOrder() {
    OPEN_BASE(home, pg, data);
    for (const QString& name : kNames) InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", name}});
    QStringList expected = kNames;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return CompareRussian(a, b) < 0; });
    QCOMPARE(Column(data, QStringLiteral("select NameCustomer from Customer order by NameCustomer collate RUSSIAN, IDCustomer")),
             expected);
    // NameOrderTerm builds the descending term. With IDCustomer desc as the tiebreak, the result
    // must be exactly the ascending list reversed, ties included.
    QCOMPARE(Column(data, QStringLiteral("select NameCustomer from Customer order by ") +
                              NameOrderTerm(QStringLiteral("NameCustomer desc")) + QStringLiteral(", IDCustomer desc")),
             QStringList(expected.crbegin(), expected.crend()));
}

void TestServerBase::likeIgnoresCaseAndYo_data() { AddEngines(); }

void TestServerBase::likeIgnoresCaseAndYo() {
    OPEN_BASE(home, pg, data);
    for (const QString& name : kNames) InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", name}});
    InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", "100% готово"}});
    InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", "1000 готово"}});
    const QString sql = QStringLiteral("select NameCustomer from Customer where NameCustomer like ? escape '\\' order by IDCustomer");
    // "%ЕЛК%" must match both "Ёлка" and "елка-2", returned in insert order: case folds and Ё
    // matches Е.
    QCOMPARE(Column(data, sql, {QStringLiteral("%ЕЛК%")}), QStringList({"Ёлка", "елка-2"}));
    // The е in the pattern must match the ё in "вёрстка".
    QCOMPARE(Column(data, sql, {QStringLiteral("вер%")}), QStringList({"вёрстка"}));
    // Each _ stands for exactly one character, so "APP__" matches only the five-letter "apple".
    QCOMPARE(Column(data, sql, {QStringLiteral("APP__")}), QStringList({"apple"}));
    // In C++ "100\\%%" is the SQL text 100\%%. With escape '\' the first % is literal, so "1000
    // готово" does not match.
    QCOMPARE(Column(data, sql, {QStringLiteral("100\\%%")}), QStringList({"100% готово"}));
    // The two names "… готово" have no "а" either.
    const int without = int(std::count_if(kNames.cbegin(), kNames.cend(), [](const QString& n) { return !LikeMatch("%А%", n); }));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Customer where NameCustomer not like ? escape '\\'"),
                              {QStringLiteral("%а%")})
                 .toInt(),
             without + 2);
}

void TestServerBase::nullsOrderAsOnAFile_data() { AddEngines(); }

void TestServerBase::nullsOrderAsOnAFile() {
    OPEN_BASE(home, pg, data);
    // TimePlanStart is a fraction of a day: 10/24 ≈ 0.4167 is 10:00 and 9/24 = 0.375 is 9:00.
    InsertRow(data, QStringLiteral("Job"), {{"PlanJob", "в 10"}, {"TimePlanStart", 10 / 24.0}, {"JobDate", 45000.0}});
    // No TimePlanStart is given, so this row's value is NULL.
    InsertRow(data, QStringLiteral("Job"), {{"PlanJob", "без времени"}, {"JobDate", 45000.0}});
    InsertRow(data, QStringLiteral("Job"), {{"PlanJob", "в 9"}, {"TimePlanStart", 9 / 24.0}, {"JobDate", 45000.0}});
    // NULL comes first going up and last going down, in windows and subqueries too.
    QCOMPARE(Column(data, QStringLiteral("select PlanJob from Job order by TimePlanStart, IDJob")),
             QStringList({"без времени", "в 9", "в 10"}));
    // Even with a limit, the NULL row must come last in descending order.
    QCOMPARE(Column(data, QStringLiteral("select PlanJob from Job order by TimePlanStart desc, IDJob limit 3")),
             QStringList({"в 10", "в 9", "без времени"}));
    // The window ordered ascending must number the NULL row 1, as a file base does.
    QCOMPARE(Column(data, QStringLiteral("select PlanJob from (select PlanJob, row_number() over (order by TimePlanStart asc) as N "
                                         "from Job) as Numbered where N=1")),
             QStringList({"без времени"}));
    // Descending text order puts "в 9" before "в 10", because '9' is greater than '1'. "без
    // времени" begins with б, which comes before в, so it comes last.
    QCOMPARE(Column(data, QStringLiteral("select PlanJob from Job order by PlanJob collate RUSSIAN desc, TimePlanStart")),
             QStringList({"в 9", "в 10", "без времени"}));
}

void TestServerBase::valuesKeepTheirKinds_data() { AddEngines(); }

void TestServerBase::valuesKeepTheirKinds() {
    OPEN_BASE(home, pg, data);
    const int job = InsertRow(data, QStringLiteral("Job"),
                              {{"JobDate", 45000.0}, {"TimePlanStart", 0.375}, {"PlanJob", "дело"}, {"Completed", 1}});
    // The "is null" expression and the count(*) over () window add computed columns beside the
    // stored ones.
    auto row = data.OpenSQL(QStringLiteral("select IDJob, JobDate, TimePlanStart, PlanJob, Completed, FIDTask, "
                                           "JobDate is null as NoDate, count(*) over () as Rows from Job"));
    QCOMPARE(row->RecordCount(), 1);
    QCOMPARE(row->FieldName(0), QStringLiteral("IDJob"));
    QCOMPARE(row->FieldName(6), QStringLiteral("NoDate"));
    // Integer keys must come back as LongLong on both engines, not as int.
    QCOMPARE(row->Field("IDJob").typeId(), QMetaType::LongLong);
    QCOMPARE(row->Field("IDJob").toInt(), job);
    QCOMPARE(row->Field("JobDate").typeId(), QMetaType::Double);
    QCOMPARE(row->AsFloat("JobDate"), 45000.0);
    QCOMPARE(row->AsFloat("TimePlanStart"), 0.375);
    QCOMPARE(row->Field("PlanJob").typeId(), QMetaType::QString);
    QCOMPARE(row->AsString("PlanJob"), QStringLiteral("дело"));
    // An integer stored as 1 also comes back as LongLong.
    QCOMPARE(row->Field("Completed").typeId(), QMetaType::LongLong);
    QVERIFY(row->IsNull("FIDTask"));
    // The boolean expression must read as the number 0.
    QCOMPARE(row->Field("NoDate").toLongLong(), 0);
    QCOMPARE(row->Field("Rows").toLongLong(), 1);
    // A day and a time of day add up exactly on both engines.
    QCOMPARE(data.SelectValue(QStringLiteral("select JobDate+TimePlanStart from Job where IDJob=?"), {job}).toDouble(),
             45000.375);
}

void TestServerBase::wholePartIsCutNotRounded_data() { AddEngines(); }

void TestServerBase::wholePartIsCutNotRounded() {
    OPEN_BASE(home, pg, data);
    InsertRow(data, QStringLiteral("Task"), {{"NameTask", "задача"}, {"DatePlanCompletion", 45000.75}});
    // 45000.75 must become 45000, not 45001: the fraction is dropped rather than rounded.
    QCOMPARE(data.SelectValue(QStringLiteral("select cast(DatePlanCompletion as integer) from Task")).toLongLong(), 45000);
}

void TestServerBase::nestedTransactionsRollBack_data() { AddEngines(); }

void TestServerBase::nestedTransactionsRollBack() {
    OPEN_BASE(home, pg, data);
    {
        TTransactionScope outer(data);
        InsertRow(data, QStringLiteral("KindJob"), {{"NameKindJob", "остаётся"}});
        {
            // The inner scope ends without Commit, so only its insert is rolled back; the outer
            // row stays.
            TTransactionScope inner(data);
            InsertRow(data, QStringLiteral("KindJob"), {{"NameKindJob", "уходит"}});
        }
        // Committing the outer scope after the inner rollback keeps exactly the outer row.
        outer.Commit();
    }
    {
        // A scope destroyed without Commit drops everything written inside it.
        TTransactionScope dropped(data);
        InsertRow(data, QStringLiteral("KindJob"), {{"NameKindJob", "тоже уходит"}});
    }
    QCOMPARE(Column(data, QStringLiteral("select NameKindJob from KindJob")), QStringList{"остаётся"});
    // No transaction may stay open after the scopes are gone.
    QVERIFY(!data.InTransaction());
}

void TestServerBase::queryRowsAreWrittenBack_data() { AddEngines(); }

void TestServerBase::queryRowsAreWrittenBack() {
    OPEN_BASE(home, pg, data);
    // "where 0=1" returns no rows but still has all of Person's columns, so Append can build a new
    // row.
    auto query = data.OpenSQL(QStringLiteral("select * from Person where 0=1"));
    query->Append();
    query->SetValue(QStringLiteral("NamePerson"), QStringLiteral("Анна"));
    query->Post();
    // After Post the key is read back from the same query row; a positive value shows it was
    // filled in.
    const int id = query->AsInteger(QStringLiteral("IDPerson"));
    QVERIFY(id > 0);
    auto again = data.OpenSQL(QStringLiteral("select * from Person where IDPerson=?"), {id});
    QCOMPARE(again->AsString(QStringLiteral("NamePerson")), QStringLiteral("Анна"));
    // Edit and Post change the stored row in place rather than adding one.
    again->Edit();
    again->SetValue(QStringLiteral("PhonePerson"), QStringLiteral("123"));
    again->Post();
    QCOMPARE(Column(data, QStringLiteral("select PhonePerson from Person")), QStringList{"123"});
    // Delete through the query row must remove the row from the table itself.
    again->Delete();
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Person")).toInt(), 0);
}

void TestServerBase::taskTreeInPathOrder_data() { AddEngines(); }

void TestServerBase::taskTreeInPathOrder() {
    OPEN_BASE(home, pg, data);
    const int root = InsertRow(data, QStringLiteral("Task"), {{"NameTask", "Корень"}});
    const int child = InsertRow(data, QStringLiteral("Task"), {{"NameTask", "Ветка"}, {"FIDParentTask", root}});
    InsertRow(data, QStringLiteral("Task"), {{"NameTask", "Лист"}, {"FIDParentTask", child}});
    InsertRow(data, QStringLiteral("Task"), {{"NameTask", "Другой корень"}});
    // Each level appends "/" and its parent's ID, padded to ten digits, so text order follows
    // numeric order. The sort key adds "~" and the row's own ID. If the keys are 1 to 4, the key
    // for Лист is "/0000000001/0000000002~0000000003", for Ветка "/0000000001~0000000002", and for
    // Корень "~0000000001".
    const QString sql = QStringLiteral(
        "with recursive Below(IDTask, Path) as (select IDTask, '' from Task where FIDParentTask is null "
        "union all select Task.IDTask, Below.Path || '/' || printf('%010d', Below.IDTask) from Task "
        "join Below on Task.FIDParentTask=Below.IDTask where instr(Below.Path, 'x')=0) "
        "select Task.NameTask from Below join Task on Task.IDTask=Below.IDTask "
        "order by Below.Path || '~' || printf('%010d', Below.IDTask)");
    // "/" sorts before "~": the deepest path first.
    QCOMPARE(Column(data, sql), QStringList({"Лист", "Ветка", "Корень", "Другой корень"}));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestServerBase)
#include "tst_serverbase.moc"
