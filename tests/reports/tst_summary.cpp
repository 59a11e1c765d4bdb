/*
 * Checks BuildSummary's totals of planned and spent hours over a period, grouped by task tree,
 * project, customer or job category, and the shown-row, table and naming helpers built on its
 * report. Each test function starts from an empty TTestHome and fills its tables through InsertRow
 * with the Add helpers. It then builds a report and compares it through Describe, which flattens
 * the rows into "Name plan/fact in Parent" text. Hours go in as hours and are stored as day
 * fractions, so Hours turns them back into hours before comparing.
 */
#include <QtTest>

#include "reports/SummaryReport.h"
#include "reports/SummaryShownRows.h"
#include "reports/SummaryTable.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

// Lets TSummaryGrouping travel in QTest data columns and through QFETCH.
Q_DECLARE_METATYPE(TSummaryGrouping)

// The planned and spent totals of a period by task tree, project, customer and job category.
class TestSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void groupingsTotalThePeriod_data();
    void groupingsTotalThePeriod();
    void periodTakesWholeDaysAtBothEnds_data();
    void periodTakesWholeDaysAtBothEnds();
    void taskTreeLoopIsCutAndStillTotalled();
    void sumsClimbThroughTasksWithoutJobs();
    void theRowWithoutALinkStandsApartFromTheTree_data();
    void theRowWithoutALinkStandsApartFromTheTree();
    void groupingsHaveTitlesAndWords_data();
    void groupingsHaveTitlesAndWords();

private:
    // The name column is "Name" followed by the table name, e.g. NameProject for Project; the
    // returned value is what the tests then use as the row's key in links.
    int Add(const QString& table, const QString& name) {
        return InsertRow(FHome->Data(), table, {{QStringLiteral("Name") + table, name}});
    }
    // The default null parent leaves the task at the top level, while a key that names no task
    // makes an orphan.
    int AddTask(const QString& name, const QVariant& parent = {}) {
        return InsertRow(FHome->Data(), QStringLiteral("Task"),
                         {{QStringLiteral("NameTask"), name}, {QStringLiteral("FIDParentTask"), parent}});
    }
    // The times are multiplied by kOneHour to get the stored day fractions, so Hours reads back
    // the hours given here. A null factHours stays null instead of becoming zero, which is the
    // case of a job with nothing spent yet.
    void AddJob(TDateTime date, double planHours, const QVariant& factHours, const QVariantMap& links = {}) {
        QVariantMap values = links;
        values.insert(QStringLiteral("JobDate"), date);
        values.insert(QStringLiteral("TimePlanExecution"), planHours * kOneHour);
        values.insert(QStringLiteral("TimeFactExecution"),
                      factHours.isNull() ? QVariant() : QVariant(factHours.toDouble() * kOneHour));
        InsertRow(FHome->Data(), QStringLiteral("Job"), values);
    }
    // Converts days to hours rounded to whole minutes, so float noise drops out: half an hour
    // stored as 0.5*kOneHour gives 30 minutes and prints "0.5", and a whole count prints without
    // decimals, e.g. "2".
    static QString Hours(double days) { return QString::number(qRound(days * 24 * 60) / 60.0); }
    // "Name plan/fact", with " in Parent" for a row under another; the row of jobs without a link
    // shows as "none[...]" with whatever name it carries.
    static QStringList Describe(const TSummaryReport& report) {
        // All names are collected before any line is built, so a parent is found whether it comes
        // before or after its child in the rows; a parent absent from the report prints as "?".
        QHash<int, QString> names;
        for (const TSummaryRow& row : report.Rows) names.insert(row.Id, row.Name);
        QStringList lines;
        for (const TSummaryRow& row : report.Rows) {
            QString line = row.Id == kSummaryNoneId ? QStringLiteral("none[%1]").arg(row.Name) : row.Name;
            line += QStringLiteral(" %1/%2").arg(Hours(row.Plan), Hours(row.Fact));
            if (row.ParentId != 0) line += QStringLiteral(" in ") + names.value(row.ParentId, QStringLiteral("?"));
            lines << line;
        }
        return lines;
    }

    std::unique_ptr<TTestHome> FHome;
    const TDateTime FFirst = EncodeDate(2026, 3, 10);
    // FFirst to FLast spans seven whole days, with FLast six days after FFirst.
    const TDateTime FLast = FFirst + 6;
};

// Runs before each test function and each of its data rows, so every case starts from an empty
// home.
void TestSummary::init() {
    FHome = std::make_unique<TTestHome>();
}

void TestSummary::cleanup() {
    FHome.reset();
}

// In every grouping, the job with no links (1 planned, nothing spent) and the job whose links
// point at missing rows (1/1) both land in the none row, giving 2/1.
void TestSummary::groupingsTotalThePeriod_data() {
    QTest::addColumn<TSummaryGrouping>("grouping");
    QTest::addColumn<QStringList>("rows");
    // Parent and Root carry Child's 3/2 on top of Parent's own 2/1; Root has no job of its own.
    QTest::newRow("task tree") << TSummaryGrouping::Task
                               << QStringList{"Parent 5/3 in Root", "Root 5/3", "Other 1/3", "Child 3/2 in Parent",
                                              "none[(без задачи)] 2/1"};
    QTest::newRow("project") << TSummaryGrouping::Project << QStringList{"P1 5/3", "P2 1/3", "none[(без проекта)] 2/1"};
    // C1 gathers Parent's 2/1 and Other's 1/3 into 3/4, and C2 holds only Child's 3/2; job
    // categories follow the same pairing.
    QTest::newRow("customer") << TSummaryGrouping::Customer << QStringList{"C1 3/4", "C2 3/2", "none[(без заказчика)] 2/1"};
    QTest::newRow("job category") << TSummaryGrouping::KindJob << QStringList{"K1 3/4", "K2 3/2", "none[(без категории)] 2/1"};
}

void TestSummary::groupingsTotalThePeriod() {
    QFETCH(TSummaryGrouping, grouping);
    QFETCH(QStringList, rows);
    const int root = AddTask(QStringLiteral("Root"));
    const int parent = AddTask(QStringLiteral("Parent"), root);
    const int child = AddTask(QStringLiteral("Child"), parent);
    const int other = AddTask(QStringLiteral("Other"));
    const int p1 = Add(QStringLiteral("Project"), QStringLiteral("P1"));
    const int p2 = Add(QStringLiteral("Project"), QStringLiteral("P2"));
    const int c1 = Add(QStringLiteral("Customer"), QStringLiteral("C1"));
    const int c2 = Add(QStringLiteral("Customer"), QStringLiteral("C2"));
    const int k1 = Add(QStringLiteral("KindJob"), QStringLiteral("K1"));
    const int k2 = Add(QStringLiteral("KindJob"), QStringLiteral("K2"));
    auto links = [](int task, int project, int customer, int kind) {
        return QVariantMap{{QStringLiteral("FIDTask"), task},
                           {QStringLiteral("FidProject"), project},
                           {QStringLiteral("FidCustomer"), customer},
                           {QStringLiteral("FIDKindJob"), kind}};
    };
    // Inside the period are 2/1, 3/2, 1/3, 1/none and 1/1, so the totals are 8 planned and 7
    // spent; the two 10/10 jobs, one day before FFirst and one day after FLast, must be left out.
    AddJob(FFirst, 2, 1, links(parent, p1, c1, k1));
    AddJob(FLast, 3, 2, links(child, p1, c2, k2));
    AddJob(FFirst + 2, 1, 3, links(other, p2, c1, k1));
    AddJob(FFirst + 3, 1, QVariant());               // no link at all, nothing spent yet
    AddJob(FFirst + 1, 1, 1, links(999, 999, 999, 999));  // links to rows that are gone
    AddJob(FFirst - 1, 10, 10, links(other, p2, c1, k1));
    AddJob(FLast + 1, 10, 10, links(other, p2, c1, k1));

    const TSummaryReport report = BuildSummary(FHome->Data(), grouping, FFirst, FLast);
    QCOMPARE(Describe(report), rows);
    QCOMPARE(Hours(report.TotalPlan), QStringLiteral("8"));
    QCOMPARE(Hours(report.TotalFact), QStringLiteral("7"));
}

void TestSummary::periodTakesWholeDaysAtBothEnds_data() {
    QTest::addColumn<TDateTime>("jobDate");
    QTest::addColumn<TDateTime>("start");
    QTest::addColumn<TDateTime>("end");
    QTest::addColumn<bool>("counted");
    const TDateTime day = EncodeDate(2026, 3, 10);
    QTest::newRow("first day") << day << day << day + 6 << true;
    QTest::newRow("last day") << day + 6 << day << day + 6 << true;
    // A job at 23:00 on the end day still counts, so the end covers that whole day instead of
    // stopping at its midnight.
    QTest::newRow("last day, late evening") << day + 6 + EncodeTime(23, 0) << day << day + 6 << true;
    QTest::newRow("day before") << day - 1 << day << day + 6 << false;
    QTest::newRow("day after") << day + 7 << day << day + 6 << false;
    QTest::newRow("one-day period") << day << day << day << true;
    // A start at 15:00 and an end at 9:00 of the same day still take in a job at that day's
    // midnight, so both ends are reduced to whole days before comparing.
    QTest::newRow("pickers with a time of day") << day << day + EncodeTime(15, 0) << day + EncodeTime(9, 0) << true;
}

void TestSummary::periodTakesWholeDaysAtBothEnds() {
    QFETCH(TDateTime, jobDate);
    QFETCH(TDateTime, start);
    QFETCH(TDateTime, end);
    QFETCH(bool, counted);
    const int task = AddTask(QStringLiteral("T"));
    AddJob(jobDate, 1, 1, {{QStringLiteral("FIDTask"), task}});
    // With only a task link, the task grouping gives row T and each other grouping gives its none
    // row, so a counted job makes exactly one row everywhere.
    for (TSummaryGrouping grouping : SummaryGroupings()) {
        const TSummaryReport report = BuildSummary(FHome->Data(), grouping, start, end);
        QCOMPARE(report.Rows.size(), counted ? 1 : 0);
        QCOMPARE(Hours(report.TotalPlan), QString::number(counted ? 1 : 0));
        QCOMPARE(Hours(report.TotalFact), QString::number(counted ? 1 : 0));
    }
}

void TestSummary::taskTreeLoopIsCutAndStillTotalled() {
    // An old base may hold A under B under A, and S under itself; Orphan's parent is gone.
    const int a = AddTask(QStringLiteral("A"));
    const int b = AddTask(QStringLiteral("B"), a);
    const int c = AddTask(QStringLiteral("C"), a);
    const int s = AddTask(QStringLiteral("S"));
    const int orphan = AddTask(QStringLiteral("Orphan"), 777);
    const int under = AddTask(QStringLiteral("Under"), b);
    // A loop needs the keys of both rows, so it is closed afterwards with plain updates: A's
    // parent becomes B while B is already under A, and S becomes its own parent.
    FHome->Data().ExecSQL(QStringLiteral("update Task set FIDParentTask=? where IDTask=?"), {b, a});
    FHome->Data().ExecSQL(QStringLiteral("update Task set FIDParentTask=? where IDTask=?"), {s, s});
    AddJob(FFirst, 1, 1, {{QStringLiteral("FIDTask"), a}});
    AddJob(FFirst, 2, 2, {{QStringLiteral("FIDTask"), b}});
    AddJob(FFirst, 4, 4, {{QStringLiteral("FIDTask"), c}});
    AddJob(FFirst, 1, 0.5, {{QStringLiteral("FIDTask"), s}});
    AddJob(FFirst, 3, 0.25, {{QStringLiteral("FIDTask"), orphan}});
    AddJob(FFirst, 0.5, 0.5, {{QStringLiteral("FIDTask"), under}});

    // A's 7.5 is its own 1 plus C's 4 plus B's 2.5, where B's 2.5 is its own 2 plus Under's 0.5.
    // S, cut from itself, stands at the top with only its own 1/0.5, and so does Orphan, whose
    // parent 777 does not exist.
    const TSummaryReport report = ReportByTask(FHome->Data(), FFirst, FLast);
    // The loop is cut above its task of smallest key: A comes on top, B stays under it.
    QCOMPARE(Describe(report), (QStringList{"A 7.5/7.5", "C 4/4 in A", "B 2.5/2.5 in A", "S 1/0.5", "Under 0.5/0.5 in B",
                                            "Orphan 3/0.25"}));
    // 1 + 2 + 4 + 1 + 3 + 0.5 = 11.5, so each job is counted once despite the loop.
    QCOMPARE(Hours(report.TotalPlan), QStringLiteral("11.5"));
}

void TestSummary::sumsClimbThroughTasksWithoutJobs() {
    // Only the leaves have jobs: the middle task comes after them in the rows and must pass their
    // sums on once, not again as if they were its own.
    const int root = AddTask(QStringLiteral("Root"));
    const int middle = AddTask(QStringLiteral("Middle"), root);
    const int first = AddTask(QStringLiteral("First"), middle);
    const int second = AddTask(QStringLiteral("Second"), middle);
    AddJob(FFirst, 2, 1, {{QStringLiteral("FIDTask"), first}});
    AddJob(FFirst, 3, 2, {{QStringLiteral("FIDTask"), second}});
    const TSummaryReport report = BuildSummary(FHome->Data(), TSummaryGrouping::Task, FFirst, FLast);
    // Middle sums First's 2/1 and Second's 3/2 into 5/3, and Root gets the same 5/3; if Middle
    // counted those sums again as its own, Root would read 10/6.
    QCOMPARE(Describe(report), QStringList({"Middle 5/3 in Root", "Root 5/3", "Second 3/2 in Middle",
                                            "First 2/1 in Middle"}));
}

void TestSummary::theRowWithoutALinkStandsApartFromTheTree_data() {
    QTest::addColumn<TSummaryGrouping>("grouping");
    // names holds the first cell of every table row followed by the totals label; in the tree,
    // Child under Root is indented by two spaces.
    QTest::addColumn<QStringList>("names");
    // The jobs without a task spent the most: in the tree they still come last, at the top
    // level, so they never read as a subtask of the task above; a flat list keeps its order.
    QTest::newRow("task tree") << TSummaryGrouping::Task
                               << QStringList{"Root", "  Child", "(без задачи)", "Итого"};
    // The flat project list puts the none row, with 5 planned, ahead of P, which has 1.
    QTest::newRow("project") << TSummaryGrouping::Project << QStringList{"(без проекта)", "P", "Итого"};
}

void TestSummary::theRowWithoutALinkStandsApartFromTheTree() {
    QFETCH(TSummaryGrouping, grouping);
    QFETCH(QStringList, names);
    const int root = AddTask(QStringLiteral("Root"));
    const int child = AddTask(QStringLiteral("Child"), root);
    AddJob(FFirst, 1, 1, {{QStringLiteral("FIDTask"), child},
                          {QStringLiteral("FidProject"), Add(QStringLiteral("Project"), QStringLiteral("P"))}});
    // This job has no links and outweighs the child's 1/1, yet in the tree it must not be sorted
    // in among the tasks.
    AddJob(FFirst, 5, 5);
    const TSummaryReport report = BuildSummary(FHome->Data(), grouping, FFirst, FLast);
    const QList<TSummaryShownRow> shown = SummaryShownRows(report, grouping);
    // SummaryShownRows gives one entry per data row, so it is one shorter than names, whose last
    // item is the totals label; its last entry must sit at depth 0 in both groupings.
    QCOMPARE(shown.size(), names.size() - 1);
    QCOMPARE(shown.last().Depth, 0);
    const TExportTable table = SummaryTable(report, grouping);
    QStringList listed;
    for (const QVariantList& row : table.Rows) listed << row[0].toString();
    listed << table.Totals.value(0).toString();
    QCOMPARE(listed, names);
    // The totals' second cell adds the 1 and 5 planned hours into 6.
    QCOMPARE(Hours(table.Totals.value(1).toDouble()), QStringLiteral("6"));
}

void TestSummary::groupingsHaveTitlesAndWords_data() {
    QTest::addColumn<TSummaryGrouping>("grouping");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("word");
    QTest::newRow("task") << TSummaryGrouping::Task << QStringLiteral("Задача") << QStringLiteral("task");
    QTest::newRow("project") << TSummaryGrouping::Project << QStringLiteral("Проект") << QStringLiteral("project");
    QTest::newRow("customer") << TSummaryGrouping::Customer << QStringLiteral("Заказчик") << QStringLiteral("customer");
    QTest::newRow("category") << TSummaryGrouping::KindJob << QStringLiteral("Категория") << QStringLiteral("category");
}

void TestSummary::groupingsHaveTitlesAndWords() {
    QFETCH(TSummaryGrouping, grouping);
    QFETCH(QString, title);
    QFETCH(QString, word);
    QCOMPARE(SummaryNameTitle(grouping), title);
    QCOMPARE(SummaryGroupingWord(grouping), word);
    // The upper-cased word still maps back, so SummaryGroupingFromWord ignores case, while a near
    // match such as the plural gives no grouping.
    QCOMPARE(SummaryGroupingFromWord(word.toUpper()), std::optional(grouping));
    QCOMPARE(SummaryGroupingFromWord(word + QLatin1Char('s')), std::nullopt);
}

QTEST_GUILESS_MAIN(TestSummary)
#include "tst_summary.moc"
