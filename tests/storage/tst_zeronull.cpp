/*
 * Tests that the Job and Task before-post handlers of TdmMain store zero dates, times and
 * references as null, trim times and dates, and keep the zeros that must stay. Each test starts a
 * fresh TTestHome and opens an empty result set ("where 1=0" gives the columns but no rows). It
 * hooks the table's handler as BeforePost, appends one row, sets values and posts. It then reads
 * the column back with plain SQL, so the check sees what reached the database rather than what the
 * dataset holds.
 */
#include <QtTest>

#include "model/DmMain.h"
#include "support/TestHome.h"

// What the before-post rules store for job and task rows.
class TestZeroNull : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jobTimes_data();
    void jobTimes();
    void jobDateLosesTime();
    void jobWithoutReferencesStoresNulls();
    void taskDates_data();
    void taskDates();
    void taskReferences();
};

// Every job row gets a real JobDate first, so a test of JobDate itself overwrites it. The column
// is read back by the key the posted record carries in IDJob.
static QVariant StoredJobColumn(TdmMain& data, const QString& column, const QVariant& value) {
    auto job = data.OpenSQL(QStringLiteral("select * from Job where 1=0"));
    job->BeforePost = TdmMain::JobBeforePost;
    job->Append();
    job->SetValue(QStringLiteral("JobDate"), EncodeDate(2026, 12, 1));
    job->SetValue(column, value);
    job->Post();
    return data.SelectValue(QStringLiteral("select %1 from Job where IDJob=?").arg(column),
                            {job->AsInteger(QStringLiteral("IDJob"))});
}

// 24 hours is one whole day and is stored as null, like zero, while a day and two hours keeps the
// two hours. Thirty seconds is cut to zero minutes and then stored as null, never as 0. RemindFor
// keeps 0, but a Modified of 0 becomes null.
void TestZeroNull::jobTimes_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("zero plan is null") << "TimePlanExecution" << QVariant(0.0) << QVariant();
    QTest::newRow("start seconds cut") << "TimePlanStart" << QVariant(EncodeTime(9, 30, 45)) << QVariant(EncodeTime(9, 30));
    QTest::newRow("24 hours is null") << "TimeFactExecution" << QVariant(1.0) << QVariant();
    QTest::newRow("over a day keeps the rest") << "TimePlanExecution" << QVariant(1.0 + EncodeTime(2, 0))
                                               << QVariant(EncodeTime(2, 0));
    QTest::newRow("seconds only is null, never 0") << "TimePlanExecution" << QVariant(EncodeTime(0, 0, 30)) << QVariant();
    QTest::newRow("null stays null") << "TimePlanStart" << QVariant() << QVariant();
    QTest::newRow("reminder zero kept") << "RemindFor" << QVariant(0) << QVariant(0);
    QTest::newRow("modified zero is null") << "Modified" << QVariant(0) << QVariant();
    QTest::newRow("modified one kept") << "Modified" << QVariant(1) << QVariant(1);
}

void TestZeroNull::jobTimes() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    TTestHome home;
    const QVariant actual = StoredJobColumn(home.Data(), column, value);
    QCOMPARE(actual.isNull(), stored.isNull());
    if (!stored.isNull()) QCOMPARE(actual.toDouble(), stored.toDouble());
}

// The 0.6 of a day after the date is dropped on storing, leaving only the date.
void TestZeroNull::jobDateLosesTime() {
    TTestHome home;
    QCOMPARE(StoredJobColumn(home.Data(), QStringLiteral("JobDate"), EncodeDate(2026, 3, 5) + 0.6).toDouble(),
             EncodeDate(2026, 3, 5));
}

void TestZeroNull::jobWithoutReferencesStoresNulls() {
    TTestHome home;
    TdmMain& data = home.Data();
    auto job = data.OpenSQL(QStringLiteral("select * from Job where 1=0"));
    job->BeforePost = TdmMain::JobBeforePost;
    job->Append();
    const QStringList references{"FIDTask", "FIDJobPlace", "FIDKindJob", "FidImportance", "FidCustomer",
                                 "FidPerson", "FidProject", "FidPeriodicity", "Modified"};
    for (const QString& column : references) job->SetValue(column, 0);
    job->Post();
    // Each SelectValue reads without a key, so it relies on the posted row being the only row of
    // Job in the fresh home.
    for (const QString& column : references)
        QVERIFY2(data.SelectValue(QStringLiteral("select %1 from Job").arg(column)).isNull(), qPrintable(column));
    // Reading back gives 0 again.
    auto read = data.OpenSQL(QStringLiteral("select * from Job"));
    // A null reference reads back through AsInteger as 0, and TimePlanExecution, never set,
    // through AsFloat as 0.0.
    QCOMPARE(read->AsInteger(QStringLiteral("FIDTask")), 0);
    QCOMPARE(read->AsFloat(QStringLiteral("TimePlanExecution")), 0.0);
}

// A value below one day (0.5 is a time with no date) is stored as null, just like zero. Each date
// column must hold the same expected result.
void TestZeroNull::taskDates_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("zero date is null") << QVariant(0.0) << QVariant();
    QTest::newRow("time only is null") << QVariant(0.5) << QVariant();
    QTest::newRow("real date kept") << QVariant(EncodeDate(2027, 1, 15)) << QVariant(EncodeDate(2027, 1, 15));
}

void TestZeroNull::taskDates() {
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    TTestHome home;
    TdmMain& data = home.Data();
    auto task = data.OpenSQL(QStringLiteral("select * from Task where 1=0"));
    task->BeforePost = TdmMain::TaskBeforePost;
    task->Append();
    for (const char* column : {"DatePlanCompletion", "DateFactCompletion", "DatePlanStart", "DateFactStart"})
        task->SetValue(QLatin1String(column), value);
    // Laboriousness of 0 must stay 0, unlike the zero dates.
    task->SetValue(QStringLiteral("Laboriousness"), 0.0);
    task->Post();
    for (const char* column : {"DatePlanCompletion", "DateFactCompletion", "DatePlanStart", "DateFactStart"}) {
        const QVariant actual = data.SelectValue(QStringLiteral("select %1 from Task").arg(QLatin1String(column)));
        QCOMPARE(actual.isNull(), stored.isNull());
        if (!stored.isNull()) QCOMPARE(actual.toDouble(), stored.toDouble());
    }
    QCOMPARE(data.SelectValue(QStringLiteral("select Laboriousness from Task")).toDouble(), 0.0);
}

void TestZeroNull::taskReferences() {
    TTestHome home;
    TdmMain& data = home.Data();
    auto task = data.OpenSQL(QStringLiteral("select * from Task where 1=0"));
    task->BeforePost = TdmMain::TaskBeforePost;
    task->Append();
    for (const char* column : {"FIDTaskSource", "FIDExecutionplace", "FIDParentTask", "FIDPerson", "FIDCustomer",
                               "FIDImportance", "FIDProject"})
        task->SetValue(QLatin1String(column), 0);
    task->SetValue(QStringLiteral("TaskPriority"), 0);
    task->Post();
    // coalesce is null only when all seven references are null, so a count of exactly one means
    // every zero reference became null while TaskPriority kept its 0.
    QCOMPARE(data.SelectValue(QStringLiteral(
                 "select count(*) from Task where coalesce(FIDTaskSource, FIDExecutionplace, FIDParentTask, "
                 "FIDPerson, FIDCustomer, FIDImportance, FIDProject) is null and TaskPriority=0")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestZeroNull)
#include "tst_zeronull.moc"
