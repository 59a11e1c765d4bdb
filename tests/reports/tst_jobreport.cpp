/*
 * Tests JobReportColumns and JobReportTable against a test home that init fills with three places,
 * one project, one customer and six jobs. One job falls the day before the week, four fall inside
 * it and one falls the day after, each with different place, project and customer links. The
 * filter slots compare only column 4, the job text, sorted, so they check which jobs pass and not
 * their order. rowsHoldTheJobsValues adds two jobs ten and eleven days after the first day and
 * checks every column of their rows.
 */
#include <QtTest>

#include "reports/JobReport.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

// Registered so filters can travel through QTest data columns.
Q_DECLARE_METATYPE(TJobReportFilter)

// The jobs of a period by place, project and customer, as twelve exported columns.
class TestJobReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void columnsFollowTheList();
    void filtersNarrowTheJobs_data();
    void filtersNarrowTheJobs();
    void rowsHoldTheJobsValues();

private:
    int Add(const QString& table, const QString& name) {
        // The name column is Name followed by the table name, as in NameProject.
        return InsertRow(FHome->Data(), table, {{QStringLiteral("Name") + table, name}});
    }
    int AddJob(const QString& text, TDateTime date, const QVariantMap& links = {}) {
        QVariantMap values = links;
        values.insert(QStringLiteral("PlanJob"), text);
        values.insert(QStringLiteral("JobDate"), date);
        // Every job gets one planned hour, so the planned column is never null for these jobs.
        values.insert(QStringLiteral("TimePlanExecution"), kOneHour);
        return InsertRow(FHome->Data(), QStringLiteral("Job"), values);
    }
    static TJobReportFilter Period(TDateTime from, TDateTime to) {
        TJobReportFilter filter;
        filter.From = from;
        filter.To = to;
        return filter;
    }
    QStringList Texts(const TJobReportFilter& filter) {
        QStringList texts;
        for (const QVariantList& row : JobReportTable(FHome->Data(), filter).Rows) texts << row[4].toString();
        texts.sort();
        return texts;
    }

    std::unique_ptr<TTestHome> FHome;
    const TDateTime FFirst = EncodeDate(2026, 3, 10);
    // The week runs seven days, the last one six days after the first.
    const TDateTime FLast = FFirst + 6;
    // Ids filled by init; FHome1 is the place named Дом, not the test home.
    int FHome1 = 0, FOffice = 0, FRoad = 0, FProject = 0, FCustomer = 0;
};

void TestJobReport::init() {
    FHome = std::make_unique<TTestHome>();
    FHome1 = Add(QStringLiteral("JobPlace"), QStringLiteral("Дом"));
    FOffice = Add(QStringLiteral("JobPlace"), QStringLiteral("Офис"));
    FRoad = Add(QStringLiteral("JobPlace"), QStringLiteral("Дорога"));
    FProject = Add(QStringLiteral("Project"), QStringLiteral("Проект"));
    FCustomer = Add(QStringLiteral("Customer"), QStringLiteral("Заказчик"));
    const QString place = QStringLiteral("FIDJobPlace");
    // before and after lie one day outside the week's bounds; nowhere has no links at all.
    AddJob(QStringLiteral("before"), FFirst - 1, {{place, FHome1}});
    AddJob(QStringLiteral("first"), FFirst, {{place, FHome1}, {QStringLiteral("FIDProject"), FProject}});
    AddJob(QStringLiteral("office"), FFirst + 3, {{place, FOffice}, {QStringLiteral("FIDCustomer"), FCustomer}});
    AddJob(QStringLiteral("road"), FFirst + 3,
           {{place, FRoad}, {QStringLiteral("FIDProject"), FProject}, {QStringLiteral("FIDCustomer"), FCustomer}});
    AddJob(QStringLiteral("nowhere"), FLast);
    AddJob(QStringLiteral("after"), FLast + 1, {{place, FOffice}});
}

void TestJobReport::cleanup() {
    FHome.reset();
}

void TestJobReport::columnsFollowTheList() {
    const QList<TExportColumn> columns = JobReportColumns();
    QStringList titles;
    QList<TExportKind> kinds;
    for (const TExportColumn& column : columns) {
        titles << column.Title;
        kinds << column.Kind;
    }
    QCOMPARE(titles, (QStringList{"Дата", "Запланировано", "Потрачено", "Важность", "Наименование", "Сделано",
                                  "Задача", "Проект", "Потребитель", "Заказчик", "Категория", "Место"}));
    // A date, two durations, then text up to twelve columns; both durations print a null as zero.
    QList<TExportKind> expected{TExportKind::Date, TExportKind::Duration, TExportKind::Duration};
    while (expected.size() < 12) expected << TExportKind::Text;
    QCOMPARE(kinds, expected);
    QVERIFY(columns[1].NullAsZero && columns[2].NullAsZero);
}

void TestJobReport::filtersNarrowTheJobs_data() {
    QTest::addColumn<TJobReportFilter>("filter");
    QTest::addColumn<QStringList>("texts");
    const TJobReportFilter week = Period(FFirst, FLast);
    // Whole-day bounds include the jobs on the first and the last day.
    QTest::newRow("whole days at both ends, all places")
        << week << QStringList{"first", "nowhere", "office", "road"};
    // Times of day on the bounds do not cut the first or the last day short.
    QTest::newRow("bounds with a time of day")
        << Period(FFirst + 0.75, FLast + 0.25) << QStringList{"first", "nowhere", "office", "road"};
    QTest::newRow("one day") << Period(FFirst + 3, FFirst + 3) << QStringList{"office", "road"};
    TJobReportFilter places = week;
    // A list of places keeps jobs at any of them; nowhere has no place and drops out.
    places.PlaceIds = {FHome1, FRoad};
    QTest::newRow("two places") << places << QStringList{"first", "road"};
    TJobReportFilter project = week;
    project.ProjectId = FProject;
    QTest::newRow("project") << project << QStringList{"first", "road"};
    TJobReportFilter customer = week;
    customer.CustomerId = FCustomer;
    QTest::newRow("customer") << customer << QStringList{"office", "road"};
    // Filters combine: only road has the customer, the project and the road place together.
    TJobReportFilter all = customer;
    all.ProjectId = FProject;
    all.PlaceIds = {FRoad};
    QTest::newRow("every filter") << all << QStringList{"road"};
    // With the office place instead, no job has all three.
    all.PlaceIds = {FOffice};
    QTest::newRow("nothing matches") << all << QStringList{};
}

void TestJobReport::filtersNarrowTheJobs() {
    QFETCH(TJobReportFilter, filter);
    QFETCH(QStringList, texts);
    QCOMPARE(Texts(filter), texts);
}

void TestJobReport::rowsHoldTheJobsValues() {
    TdmMain& data = FHome->Data();
    const QVariantMap links{
        {QStringLiteral("FIDJobPlace"), FOffice},
        {QStringLiteral("FIDProject"), FProject},
        {QStringLiteral("FIDCustomer"), FCustomer},
        {QStringLiteral("FIDTask"), InsertRow(data, QStringLiteral("Task"), {{QStringLiteral("NameTask"), "Задача 1"}})},
        {QStringLiteral("FIDPerson"), Add(QStringLiteral("Person"), QStringLiteral("Иванов"))},
        {QStringLiteral("FIDKindJob"), Add(QStringLiteral("KindJob"), QStringLiteral("Звонок"))},
        {QStringLiteral("FIDImportance"), InsertRow(data, QStringLiteral("Importance"),
                                                    {{QStringLiteral("NameImportance"), "Важно"},
                                                     {QStringLiteral("Weight"), 5}})},
        {QStringLiteral("TimeFactExecution"), 26 * kOneHour / 24},
        {QStringLiteral("Maked"), QStringLiteral("=сделано")},
    };
    AddJob(QStringLiteral("full"), FFirst + 10, links);
    AddJob(QStringLiteral("bare"), FFirst + 11);
    const TExportTable table = JobReportTable(data, Period(FFirst + 10, FFirst + 11));
    QCOMPARE(table.Columns.size(), 12);
    QCOMPARE(table.Rows.size(), 2);
    // Ordered by date, as the list.
    const QVariantList full = table.Rows[0], bare = table.Rows[1];
    // Durations stay numbers, linked records give their names, and importance shows its name
    // rather than its weight. The table keeps =сделано as stored; the apostrophe is added only
    // when the CSV is written.
    QCOMPARE(full, (QVariantList{FFirst + 10, kOneHour, 26 * kOneHour / 24, "Важно", "full", "=сделано", "Задача 1",
                                 "Проект", "Иванов", "Заказчик", "Звонок", "Офис"}));
    // No spent time is 0:00, a missing link an empty text.
    QCOMPARE(bare[2], QVariant(0.0));
    // The type check keeps a string or other value that merely converts to zero from passing.
    QCOMPARE(bare[2].typeId(), QMetaType::Double);
    for (int column = 3; column < 12; ++column) {
        // Column 4 holds the job's own text, bare, so it is skipped. Every other column from 3 on
        // must be an empty string rather than a null, and a failure names the column.
        if (column == 4) continue;
        QCOMPARE(bare[column].typeId(), QMetaType::QString);
        QVERIFY2(bare[column].toString().isEmpty(), qPrintable(QString::number(column)));
    }
}

QTEST_GUILESS_MAIN(TestJobReport)
#include "tst_jobreport.moc"
