/*
 * Tests TBaseChanges, the record of which tables and keys a transaction wrote, and its text form.
 * WrittenTable and WritesByKey each read a single SQL statement. Add builds the record, and ToText
 * writes it with lowercased table names and sorted keys. FromText reads that text back and turns
 * any text it cannot parse into a change of every table.
 */
#include <QtTest>

#include "storage/BaseChanges.h"

// What a transaction changed, as it is told to other programs and read back.
class TestBaseChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writtenTable_data();
    void writtenTable();
    void textRoundTrip();
    void unknownTextIsAChangeOfAnything_data();
    void unknownTextIsAChangeOfAnything();
    void anyRowOutweighsKeys();
};

// Table names come back lowercased, and empty for statements that write nothing. Only an update or
// delete whose sole condition is the table's key counts as by key, so an extra condition, a filter
// on another column or an insert gives false.
void TestBaseChanges::writtenTable_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("update by key") << "update Job set PlanJob=? where IDJob=?" << "job" << true;
    QTest::newRow("delete by key") << " delete from Task where IDTask = ?" << "task" << true;
    QTest::newRow("update of many") << "update Job set RemindFor=null where FIDTask=?" << "job" << false;
    QTest::newRow("delete by other") << "delete from Reminder where idReminder=? and FIDJob=?" << "reminder" << false;
    QTest::newRow("insert") << "insert into Customer (NameCustomer) values (?)" << "customer" << false;
    QTest::newRow("insert or replace") << "insert or replace into Config (Name) values (?)" << "config" << false;
    QTest::newRow("select") << "select * from Job where IDJob=?" << "" << false;
    QTest::newRow("pragma") << "pragma data_version" << "" << false;
}

void TestBaseChanges::writtenTable() {
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QFETCH(bool, byKey);
    QCOMPARE(TBaseChanges::WrittenTable(sql), table);
    QCOMPARE(TBaseChanges::WritesByKey(sql), byKey);
}

void TestBaseChanges::textRoundTrip() {
    TBaseChanges changes;
    QVERIFY(changes.IsEmpty());
    // Job and job merge into one entry, and keys come out ascending whatever the order of Add: 15
    // then 12 gives job:12,15.
    changes.Add(QStringLiteral("Job"), 15);
    changes.Add(QStringLiteral("job"), 12);
    // Add without a key marks the whole table, which is written bare with no colon.
    changes.Add(QStringLiteral("Task"));
    QCOMPARE(changes.ToText(), QStringLiteral("job:12,15;task"));
    const TBaseChanges read = TBaseChanges::FromText(changes.ToText());
    QVERIFY(read.Touches(QStringLiteral("JOB")));
    QCOMPARE(read.Ids(QStringLiteral("Job")), (QSet<qint64>{12, 15}));
    QVERIFY(read.Touches(QStringLiteral("Task")));
    QVERIFY(read.Ids(QStringLiteral("Task")).isEmpty());
    QVERIFY(!read.Touches(QStringLiteral("Person")));
}

void TestBaseChanges::unknownTextIsAChangeOfAnything_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("star") << "*";
    QTest::newRow("garbage") << "job:1;%%";
    QTest::newRow("bad key") << "job:x";
}

// Empty text, a star, trailing junk and a key that is not a number all read as a change of every
// table and write back as a single star.
void TestBaseChanges::unknownTextIsAChangeOfAnything() {
    QFETCH(QString, text);
    const TBaseChanges read = TBaseChanges::FromText(text);
    for (const char* table : {"Job", "Task", "Person", "Project", "Customer", "Reminder", "Events"})
        QVERIFY(read.Touches(QLatin1String(table)));
    QCOMPARE(read.ToText(), QStringLiteral("*"));
}

void TestBaseChanges::anyRowOutweighsKeys() {
    TBaseChanges changes;
    changes.Add(QStringLiteral("Job"), 3);
    // Once a table is marked for any row, its keys added before and after are dropped and the
    // table is written bare.
    changes.Add(QStringLiteral("Job"));
    changes.Add(QStringLiteral("Job"), 4);
    QCOMPARE(changes.ToText(), QStringLiteral("job"));
    // Too many keys for one announcement make it a change of any row.
    TBaseChanges many;
    for (int id = 1; id <= 1000; ++id) many.Add(QStringLiteral("Task"), id);
    QCOMPARE(many.ToText(), QStringLiteral("task"));
}

QTEST_GUILESS_MAIN(TestBaseChanges)
#include "tst_basechanges.moc"
