/*
 * Tests TBaseCopy::Run, which copies a whole base between a file and a test server database in all
 * four directions. Each case fills a source through TdmMain, dumps it as sorted text and closes
 * it, then runs the copy with a progress callback. It then reopens the target with the same
 * TdmMain and compares the dumps and the next keys handed out. The refusal cases check that a
 * non-empty target or a missing source fails with its message, copies nothing and leaves the
 * target as it was.
 */
#include <QtTest>

#include "model/DemoBase.h"
#include "model/DmMain.h"
#include "storage/BaseCopy.h"
#include "storage/DatabaseError.h"
#include "storage/Schema.h"
#include "storage/ServerBase.h"
#include "support/InsertRow.h"
#include "support/PgTestBase.h"
#include "support/TestHome.h"

// A whole base copied between a file and a server, either way: every row with its key, and every
// table's counter, so that the copy goes on numbering where the original would.
class TestBaseCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copiesEveryRowAndCounter_data();
    void copiesEveryRowAndCounter();
    void refusesATargetThatIsNotEmpty_data();
    void refusesATargetThatIsNotEmpty();
    void refusesAMissingSource();
};

namespace {

// The tables Dump reads; rows in a table not listed here are not compared.
const QStringList kTables{"Job",        "Periodicity", "Task",    "Customer", "Person", "Project", "Importance",
                          "KindJob",    "JobPlace",    "Reminder", "Events",   "Config"};

// NULL is spelled out so it differs from an empty string. Doubles print with 17 significant
// digits, so even a change in the last bit shows in the dump.
QString Text(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

// Every row of every table, in key order, as text.
QStringList Dump(TdmMain& data) {
    QStringList lines;
    for (const QString& table : kTables) {
        const TTableInfo& info = data.TableInfo(table);
        // Ordering by each table's key column makes the dump independent of the order the rows
        // were stored in.
        auto rows = data.OpenSQL(QStringLiteral("select * from %1 order by %2").arg(table, info.KeyColumn));
        for (; !rows->Eof(); rows->Next()) {
            QStringList values;
            for (int i = 0; i < rows->FieldCount(); ++i) values << rows->FieldName(i).toLower() + '=' + Text(rows->Value(i));
            // Column entries are sorted by lowercased name, so a target that names or orders
            // columns differently still gives the same line.
            values.sort();
            lines << table + ": " + values.join(QStringLiteral(", "));
        }
    }
    return lines;
}

// Where a base goes: a new file in the home, or a database of its own on the test server.
struct TPlace {
    // Pg is declared before Address, so it is built first and Pg.Address() is ready when Address
    // is set. A server place takes the test server's address; a file place takes a path in the
    // home.
    explicit TPlace(bool server, TTestHome& home, const QString& name)
        : Server(server), Address(server ? Pg.Address() : home.Path(name)) {}
    bool Server;
    TPgTestBase Pg;
    QString Address;
};

}  // namespace

void TestBaseCopy::copiesEveryRowAndCounter_data() {
    QTest::addColumn<bool>("fromServer");
    QTest::addColumn<bool>("toServer");
    QTest::newRow("file to file") << false << false;
    QTest::newRow("file to server") << false << true;
    QTest::newRow("server to file") << true << false;
    QTest::newRow("server to server") << true << true;
}

void TestBaseCopy::copiesEveryRowAndCounter() {
    QFETCH(bool, fromServer);
    QFETCH(bool, toServer);
    TTestHome home;
    TPlace source(fromServer, home, QStringLiteral("source.zaro"));
    TPlace target(toServer, home, QStringLiteral("copy.zaro"));
    // The source's Pg decides the skip for any case that involves a server.
    if ((fromServer || toServer) && !source.Pg.IsReady()) QSKIP(qPrintable(source.Pg.SkipReason()));
    TdmMain& data = home.Data(false);
    QVERIFY(data.CreateBase(source.Address));
    QVERIFY2(data.OpenDatabaseFile(source.Address), qPrintable(home.Prompt.Errors.join('\n')));
    FillDemoBase(data);
    // The last customer is deleted: the counter stays ahead of the highest key.
    const int gone = InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", "Удалённый"}});
    data.ExecSQL(QStringLiteral("delete from Customer where IDCustomer=?"), {gone});
    const QStringList original = Dump(data);
    QVERIFY(original.size() > 20);
    data.CloseConnection();

    QString error;
    qint64 copied = 0;
    QList<QPair<qint64, qint64>> steps;
    QVERIFY2(TBaseCopy::Run(source.Address, target.Address, error, copied,
                            [&steps](qint64 done, qint64 total) { steps.append({done, total}); }),
             qPrintable(error));
    // One dump line per row, so copied must equal the number of rows in all tables.
    QCOMPARE(copied, qint64(original.size()));
    QVERIFY(!steps.isEmpty());
    // The last progress call reports every row done out of every row.
    QCOMPARE(steps.last(), qMakePair(copied, copied));

    QVERIFY2(data.OpenDatabaseFile(target.Address), qPrintable(home.Prompt.Errors.join('\n')));
    QCOMPARE(data.IsServerBase(), toServer);
    QCOMPARE(Dump(data), original);
    // New rows are numbered after the original's last key, the deleted one included.
    QCOMPARE(InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", "Новый"}}), gone + 1);
    const int lastJob = data.SelectValue(QStringLiteral("select max(IDJob) from Job")).toInt();
    // Job has no deleted row, so its next key is just the highest existing key plus one.
    QCOMPARE(InsertRow(data, QStringLiteral("Job"), {{"PlanJob", "новое"}, {"JobDate", 45000.0}}), lastJob + 1);
}

void TestBaseCopy::refusesATargetThatIsNotEmpty_data() {
    QTest::addColumn<bool>("toServer");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

void TestBaseCopy::refusesATargetThatIsNotEmpty() {
    QFETCH(bool, toServer);
    TTestHome home;
    TPlace target(toServer, home, QStringLiteral("copy.zaro"));
    if (toServer && !target.Pg.IsReady()) QSKIP(qPrintable(target.Pg.SkipReason()));
    TdmMain& data = home.Data(false);
    const QString source = home.Path(QStringLiteral("source.zaro"));
    QVERIFY(data.CreateBase(source));
    QVERIFY(data.OpenDatabaseFile(source));
    InsertRow(data, QStringLiteral("Customer"), {{"NameCustomer", "Источник"}});
    data.CloseConnection();
    // An empty new base is a fine target; one with a row is not.
    QVERIFY(data.CreateBase(target.Address));
    QVERIFY(data.OpenDatabaseFile(target.Address));
    InsertRow(data, QStringLiteral("KindJob"), {{"NameKindJob", "Своё"}});
    const QStringList before = Dump(data);
    data.CloseConnection();
    QString error;
    // Starting at -1 shows that Run set copied to 0 when it refused.
    qint64 copied = -1;
    QVERIFY(!TBaseCopy::Run(source, target.Address, error, copied));
    QVERIFY2(error.startsWith(QStringLiteral("База, в которую копируют, не пуста")), qPrintable(error));
    QCOMPARE(copied, 0);
    QVERIFY(data.OpenDatabaseFile(target.Address));
    QCOMPARE(Dump(data), before);
}

void TestBaseCopy::refusesAMissingSource() {
    TTestHome home;
    QString error;
    qint64 copied = 0;
    QVERIFY(!TBaseCopy::Run(home.Path(QStringLiteral("none.zaro")), home.Path(QStringLiteral("copy.zaro")), error, copied));
    QVERIFY2(error.startsWith(QStringLiteral("Файл не найден: ")), qPrintable(error));
    // No target file is created when the source is missing.
    QVERIFY(!QFileInfo::exists(home.Path(QStringLiteral("copy.zaro"))));
}

QTEST_GUILESS_MAIN(TestBaseCopy)
#include "tst_basecopy.moc"
