/*
 * Fills an empty base with the demonstration data and checks that it holds every kind of record,
 * that the summary and job reports find named and unlinked rows in it, and that shifting its dates
 * keeps jobs on the right days. Every test fixes TClock before FillDemoBase, so the data is laid
 * out around a known today; the date tests then move the clock and call UpdateDemoDates. JobDates
 * snapshots each job's date by id so a shift can be compared job by job.
 */
#include <QtTest>

#include "model/DemoBase.h"
#include "reports/JobReport.h"
#include "reports/SummaryReport.h"
#include "storage/Clock.h"
#include "support/TestHome.h"

// Lets TSummaryGrouping be used as a QFETCH column.
Q_DECLARE_METATYPE(TSummaryGrouping)

class TestDemoBase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsEveryKindOfData();
    void summaryShowsEveryGrouping_data();
    void summaryShowsEveryGrouping();
    void jobReportShowsEveryColumnAndFilter();
    void datesFollowTodayAfterShift();
    void freshDemoKeepsItsDates_data();
    void freshDemoKeepsItsDates();
    void weekOldDemoComesBackToToday();
};

namespace {

// Every job's date by id.
QMap<int, double> JobDates(TdmMain& data) {
    // Keyed by IDJob, so two snapshots compare job by job with QMap equality.
    QMap<int, double> dates;
    auto rows = data.OpenSQL(QStringLiteral("select IDJob, JobDate from Job"));
    for (rows->First(); !rows->Eof(); rows->Next())
        dates.insert(rows->AsInteger(QStringLiteral("IDJob")), rows->AsFloat(QStringLiteral("JobDate")));
    return dates;
}

}  // namespace

void TestDemoBase::holdsEveryKindOfData() {
    TTestHome home;
    // Fixing the clock before the fill makes TClock::Today the same day inside FillDemoBase and in
    // the checks below.
    TClock::SetNow(EncodeDate(2026, 12, 10) + EncodeTime(8, 0));
    TdmMain& data = home.Data();
    FillDemoBase(data);
    // Each query's first value is read as an int.
    auto count = [&](const QString& sql) { return data.SelectValue(sql).toInt(); };
    QVERIFY(data.IsDemoBase());
    QVERIFY(count("select count(*) from Customer") >= 3);
    QVERIFY(count("select count(*) from Person where FIDCustomer is not null") >= 3);
    QVERIFY(count("select count(*) from Project") >= 2);
    QVERIFY(count("select count(*) from Task where FIDParentTask is not null") >= 5);
    QCOMPARE(count("select count(*) from Periodicity"), 2);
    const double today = TClock::Today();
    // Today ± 3 spans seven days, so seven distinct dates means each of those days has a job
    // outside the periodic ones.
    QVERIFY(count(QStringLiteral("select count(distinct JobDate) from Job where JobDate between %1 and %2 and "
                                 "FidPeriodicity is null").arg(today - 3).arg(today + 3)) == 7);
    QVERIFY(count("select count(*) from Job where TimePlanStart is not null") > 0);
    QVERIFY(count("select count(*) from Job where TimePlanStart is null") > 0);
    QVERIFY(count("select count(*) from Job where FidPeriodicity is not null") > 2);
    QVERIFY(count("select count(*) from Reminder where FIDJob is null") >= 1);
    QVERIFY(count("select count(*) from Reminder where FIDJob is not null") >= 1);
    QCOMPARE(count("select count(distinct TypeofEvent) from Events"), 2);
    // Every task has the priority its editor shows: a top task its customer's, a subtask its parent's.
    QCOMPARE(count("select count(*) from Task where FIDImportance is null"), 0);
    QCOMPARE(count("select count(*) from Task join Customer on IDCustomer=Task.FIDCustomer "
                   "where Task.FIDParentTask is null and Task.FIDImportance<>Customer.FIDImportance"),
             0);
    QCOMPARE(count("select count(*) from Task join Task as Parent on Parent.IDTask=Task.FIDParentTask "
                   "where Task.FIDImportance<>Parent.FIDImportance"),
             0);
    // Jobs hang on leaf tasks only.
    QCOMPARE(count("select count(*) from Job where FIDTask in (select FIDParentTask from Task)"), 0);
    // The finished analysis task rolled up into its parent.
    QVERIFY(count("select count(*) from Task where Percent=100 and DateFactCompletion is not null") >= 1);
    // The fill sent nothing to the prompt.
    QVERIFY(home.Prompt.All.isEmpty());
}

void TestDemoBase::summaryShowsEveryGrouping_data() {
    QTest::addColumn<TSummaryGrouping>("grouping");
    // One row per grouping, named by its word, so every grouping SummaryGroupings returns is
    // tested.
    for (const TSummaryGrouping grouping : SummaryGroupings())
        QTest::newRow(qPrintable(SummaryGroupingWord(grouping))) << grouping;
}

// The demonstration's fortnight totals jobs under at least two names in every grouping, beside
// the jobs without that link.
void TestDemoBase::summaryShowsEveryGrouping() {
    QFETCH(TSummaryGrouping, grouping);
    TTestHome home;
    TClock::SetNow(EncodeDate(2026, 12, 10) + EncodeTime(8, 0));
    TdmMain& data = home.Data();
    FillDemoBase(data);
    const double today = TClock::Today();
    // The range runs from ten days back to a week ahead of today.
    const TSummaryReport report = BuildSummary(data, grouping, today - 10, today + 7);
    QSet<QString> named;
    bool unlinked = false;
    for (const TSummaryRow& row : report.Rows) {
        // kSummaryNoneId marks the row totalling jobs with no link in this grouping.
        if (row.Id == kSummaryNoneId) {
            unlinked = true;
        } else if (!row.Name.isEmpty() && (row.Plan > 0 || row.Fact > 0)) {
            named.insert(row.Name);
        }
    }
    QVERIFY2(named.size() >= 2, qPrintable(QStringList(named.values()).join(u',')));
    QVERIFY(unlinked);
}

// The job report of the fortnight names at least two tasks, projects, persons, customers,
// categories and places, leaves some jobs without them, and each place, project and customer
// picked alone still lists jobs.
void TestDemoBase::jobReportShowsEveryColumnAndFilter() {
    TTestHome home;
    TClock::SetNow(EncodeDate(2026, 12, 10) + EncodeTime(8, 0));
    TdmMain& data = home.Data();
    FillDemoBase(data);
    const double today = TClock::Today();
    TJobReportFilter filter;
    filter.From = today - 10;
    filter.To = today + 7;
    const TExportTable table = JobReportTable(data, filter);
    for (const QString& title : {QStringLiteral("Задача"), QStringLiteral("Проект"), QStringLiteral("Потребитель"),
                                 QStringLiteral("Заказчик"), QStringLiteral("Категория"), QStringLiteral("Место")}) {
        // Stays -1 when no column has the title, which fails the check below.
        qsizetype column = -1;
        for (qsizetype i = 0; i < table.Columns.size(); ++i)
            if (table.Columns[i].Title == title) column = i;
        QVERIFY2(column >= 0, qPrintable(title));
        QSet<QString> named;
        int empty = 0;
        for (const QVariantList& row : table.Rows) {
            // value returns an empty QVariant for a missing index, which reads as an empty name.
            const QString name = row.value(column).toString();
            if (name.isEmpty())
                ++empty;
            else
                named.insert(name);
        }
        QVERIFY2(named.size() >= 2, qPrintable(title));
        // At least one empty cell shows that jobs without that link are listed too.
        QVERIFY2(empty > 0, qPrintable(title));
    }
    // Every place, project and customer id in the base is tried as the only filter on top of the
    // date range.
    for (const auto& [table, key] : {std::pair{"JobPlace", "IDJobPlace"}, std::pair{"Project", "IDProject"},
                                     std::pair{"Customer", "IDCustomer"}}) {
        auto ids = data.OpenSQL(QStringLiteral("select %1 from %2").arg(QLatin1String(key), QLatin1String(table)));
        int count = 0;
        for (ids->First(); !ids->Eof(); ids->Next(), ++count) {
            // A fresh copy of the date filter, so each run filters by one id only.
            TJobReportFilter one = filter;
            const int id = ids->AsInteger(QLatin1String(key));
            // Places filter by a list of ids, projects and customers by a single id.
            if (QLatin1String(table) == QLatin1String("JobPlace")) one.PlaceIds = {id};
            if (QLatin1String(table) == QLatin1String("Project")) one.ProjectId = id;
            if (QLatin1String(table) == QLatin1String("Customer")) one.CustomerId = id;
            QVERIFY2(!JobReportTable(data, one).Rows.isEmpty(), qPrintable(QStringLiteral("%1 %2").arg(table).arg(id)));
        }
        // At least two ids per table were tried.
        QVERIFY2(count >= 2, table);
    }
}

void TestDemoBase::datesFollowTodayAfterShift() {
    TTestHome home;
    TClock::SetNow(EncodeDate(2026, 12, 10) + EncodeTime(8, 0));
    TdmMain& data = home.Data();
    FillDemoBase(data);
    // The earliest job date before the shift, compared by weekday after it.
    const double earliestBefore = data.SelectValue(QStringLiteral("select min(JobDate) from Job")).toDouble();
    TClock::SetNow(EncodeDate(2027, 3, 3) + EncodeTime(8, 0));
    data.UpdateDemoDates();
    const double earliestAfter = data.SelectValue(QStringLiteral("select min(JobDate) from Job")).toDouble();
    // The weekday is unchanged, so the shift moves dates by whole weeks.
    QCOMPARE(DayOfTheWeek(earliestAfter), DayOfTheWeek(earliestBefore));
    // The earliest job lands no more than a week before or after the start of today's week.
    QVERIFY(earliestAfter >= StartOfTheWeek(TClock::Today()) - 7);
    QVERIFY(earliestAfter < StartOfTheWeek(TClock::Today()) + 7);
}

void TestDemoBase::freshDemoKeepsItsDates_data() {
    QTest::addColumn<QDate>("today");
    // Seven consecutive days cover every weekday, each row named by its day name in the C locale.
    for (int day = 7; day <= 13; ++day) {
        const QDate date(2026, 12, day);
        QTest::newRow(qPrintable(QLocale::c().dayName(date.dayOfWeek()))) << date;
    }
}

// Shifting the dates of a demo made today changes nothing: today's jobs stay on today.
void TestDemoBase::freshDemoKeepsItsDates() {
    QFETCH(QDate, today);
    TTestHome home;
    // Today's date at 8:00.
    TClock::SetNow(EncodeDate(today.year(), today.month(), today.day()) + EncodeTime(8, 0));
    TdmMain& data = home.Data();
    FillDemoBase(data);
    const QMap<int, double> before = JobDates(data);
    data.UpdateDemoDates();
    // The first prompt is the success message, so the update ran.
    QCOMPARE(home.Prompt.All.value(0), QStringLiteral("Обновление дат произведено успешно."));
    // No job date moved for a demo made today.
    QCOMPARE(JobDates(data), before);
    const double day = TClock::Today();
    // At least six jobs sit on today.
    QVERIFY(data.SelectValue(QStringLiteral("select count(*) from Job where JobDate=%1").arg(day)).toInt() >= 6);
}

// A demo made a week ago moves a week ahead, so the jobs it planned for its day are on today.
void TestDemoBase::weekOldDemoComesBackToToday() {
    TTestHome home;
    // The demo is made seven days before the update.
    const double made = EncodeDate(2026, 12, 3);
    TClock::SetNow(made + EncodeTime(8, 0));
    TdmMain& data = home.Data();
    FillDemoBase(data);
    const QMap<int, double> before = JobDates(data);
    TClock::SetNow(made + 7 + EncodeTime(8, 0));
    data.UpdateDemoDates();
    const QMap<int, double> after = JobDates(data);
    // The update neither added nor dropped a job.
    QCOMPARE(after.keys(), before.keys());
    // Every job moved exactly 7 days from its own date.
    for (auto job = before.begin(); job != before.end(); ++job) QCOMPARE(after.value(job.key()), job.value() + 7);
}

QTEST_GUILESS_MAIN(TestDemoBase)
#include "tst_demobase.moc"
