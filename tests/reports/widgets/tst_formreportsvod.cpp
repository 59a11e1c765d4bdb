/*
 * Drives the summary report window over grouped job hours. It covers the period presets and
 * hand-typed dates, the four groupings with their tables, footers and charts, the task tree, and
 * the row for jobs without a link. It also covers printing, jobs saved while the window is open,
 * and reversed or empty periods. init fixes the clock at 10:00 on a Thursday and gives each test
 * an empty data home. Helpers insert records straight into that home before the window is built,
 * because the window shows the rows present when it is made; later changes reach it through
 * BroadcastToForms. Lines flattens a table into indented text so a whole tree compares at once.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QDateEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include "reports/widgets/FormReportSvod.h"
#include "reports/widgets/FrameDbGrid.h"
#include "reports/widgets/PeriodWarning.h"
#include "reports/widgets/ReportPrint.h"
#include "reports/widgets/SummaryChart.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

// Registers TSummaryGrouping with Qt's meta-type system so it can be stored in a QVariant.
Q_DECLARE_METATYPE(TSummaryGrouping)

// The summary window driven as a user would: the period presets and the dates picked by hand, the
// four groupings in their tables and charts, the totals row, and jobs saved while it is open.
class TestFormReportSvod : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Runs once, before the first init, so it is in place for every window the tests build.
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void presetsBuildEveryGroupingForTheirPeriod_data();
    void presetsBuildEveryGroupingForTheirPeriod();
    void aDatePickedByHandMakesThePeriodCustom();
    void aTaskCarriesItsSubtasksInTheTree();
    void footerTotalsThePeriodAndPercentsFollowThePlan();
    void chartShowsTheTenLargestAndTheRestAsOneBar();
    void aJobSavedElsewhereShowsUpAtOnce();
    void theWindowIsOpenedOnceAndRaisedAfterwards();
    void theRowWithoutALinkIsNamedAndStandsApart();
    void aReversedPeriodIsRefused_data();
    void aReversedPeriodIsRefused();
    void anEmptyPeriodShowsNoShareAndNoScale();

  private:
    // A project, customer, category and task all of the name, with one job on the day.
    void AddJobOfName(const QString& name, TDateTime day, double planHours, double factHours) {
        // Each call inserts a new project, customer, kind and task, so every grouping lists the
        // same names one job apiece. Hours are multiplied by kOneHour into duration values.
        TdmMain& data = FHome->Data();
        QVariantMap job{{QStringLiteral("JobDate"), day},
                        {QStringLiteral("TimePlanExecution"), planHours * kOneHour},
                        {QStringLiteral("TimeFactExecution"), factHours * kOneHour}};
        job.insert(
            QStringLiteral("FIDProject"),
            InsertRow(data, QStringLiteral("Project"), {{QStringLiteral("NameProject"), name}}));
        job.insert(
            QStringLiteral("FIDCustomer"),
            InsertRow(data, QStringLiteral("Customer"), {{QStringLiteral("NameCustomer"), name}}));
        job.insert(
            QStringLiteral("FIDKindJob"),
            InsertRow(data, QStringLiteral("KindJob"), {{QStringLiteral("NameKindJob"), name}}));
        job.insert(QStringLiteral("FIDTask"),
                   InsertRow(data, QStringLiteral("Task"), {{QStringLiteral("NameTask"), name}}));
        InsertRow(data, QStringLiteral("Job"), job);
    }
    // Without a parent the FIDParentTask value is a null variant and the task sits at the top
    // level. The new id is returned for use as a parent or link.
    int AddTask(const QString& name, const QVariant& parent = {}) {
        return InsertRow(
            FHome->Data(), QStringLiteral("Task"),
            {{QStringLiteral("NameTask"), name}, {QStringLiteral("FIDParentTask"), parent}});
    }
    // Every such job falls on FToday. A link left out puts the job in that grouping's row for jobs
    // without a link, as "(без задачи)" shows in the task tree.
    void AddJob(double planHours, double factHours, const QVariantMap& links = {}) {
        QVariantMap values = links;
        values.insert(QStringLiteral("JobDate"), FToday);
        values.insert(QStringLiteral("TimePlanExecution"), planHours * kOneHour);
        values.insert(QStringLiteral("TimeFactExecution"), factHours * kOneHour);
        InsertRow(FHome->Data(), QStringLiteral("Job"), values);
    }
    // "Name plan fact change share" of each row, children indented under their parent.
    static QStringList Lines(const TFramedbgrid& frame, const QModelIndex& parent = {},
                             const QString& indent = {}) {
        // Recurses through column 0 of each row and indents children two spaces per level. trimmed
        // removes only the ends, so an empty middle cell still leaves a double space, as in the P2
        // line.
        QStringList lines;
        const QAbstractItemModel* model = frame.View()->model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            QStringList cells;
            for (int column = 0; column < TFramedbgrid::ColumnCount; ++column)
                cells << model->index(row, column, parent).data().toString();
            lines << indent + cells.join(QLatin1Char(' ')).trimmed();
            lines << Lines(frame, model->index(row, 0, parent), indent + QStringLiteral("  "));
        }
        return lines;
    }
    // Lists only the top-level rows, never children.
    static QStringList Names(const TFramedbgrid& frame) {
        QStringList names;
        const QAbstractItemModel* model = frame.View()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }
    // Two decimals with the default locale's separator, matching how the grid shows percentages.
    static QString Percent(double value) { return QLocale().toString(value, 'f', 2); }
    // Types a date into a picker as a user does: the day section first, then leaving the field.
    static void Type(QDateEdit* picker, const QString& date) {
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(picker, date);
        QTest::keyClick(picker, Qt::Key_Tab);
    }
    // Clicks the middle of the column's section inside the header viewport, as a user does to
    // sort.
    static void ClickHeader(const TFramedbgrid& frame, int column) {
        QHeaderView* header = frame.View()->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<TTestHome> FHome;
    // A Thursday.
    const TDateTime FToday = EncodeDate(2026, 3, 12);
};

void TestFormReportSvod::init() {
    // Ten in the morning of FToday, which all the presets measure from.
    TClock::SetNow(FToday + 10 * kOneHour);
    FHome = std::make_unique<TTestHome>();
}

void TestFormReportSvod::cleanup() {
    FHome.reset();
    TClock::Reset();
}

void TestFormReportSvod::presetsBuildEveryGroupingForTheirPeriod_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("today") << "Сегодня" << QDate(2026, 3, 12) << QDate(2026, 3, 12)
                           << QStringList{"d12"};
    QTest::newRow("yesterday") << "Вчера" << QDate(2026, 3, 11) << QDate(2026, 3, 11)
                               << QStringList{"d11"};
    // The current week runs Monday 9 March to Sunday 15 March.
    QTest::newRow("this week") << "Неделя текущая" << QDate(2026, 3, 9) << QDate(2026, 3, 15)
                               << QStringList{"d12", "d11"};
    // Of the seeded jobs, only the one on 4 March falls in 2..8 March.
    QTest::newRow("last week") << "Неделя прошлая" << QDate(2026, 3, 2) << QDate(2026, 3, 8)
                               << QStringList{"d04"};
    QTest::newRow("this month") << "Месяц текущий" << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                                << QStringList{"d12", "d11", "d04"};
    // February 2026 has 28 days, so the month ends on the 28th.
    QTest::newRow("last month") << "Месяц прошлый" << QDate(2026, 2, 1) << QDate(2026, 2, 28)
                                << QStringList{"d20"};
}

void TestFormReportSvod::presetsBuildEveryGroupingForTheirPeriod() {
    QFETCH(QString, preset);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QStringList, names);
    AddJobOfName(QStringLiteral("d12"), FToday, 1, 4);
    AddJobOfName(QStringLiteral("d11"), FToday - 1, 1, 3);
    AddJobOfName(QStringLiteral("d04"), EncodeDate(2026, 3, 4), 1, 2);
    AddJobOfName(QStringLiteral("d20"), EncodeDate(2026, 2, 20), 1, 1);
    TFormReportSvod window(FHome->Data());
    QCOMPARE(window.windowTitle(), QStringLiteral("Сводный отчет"));
    // The window opens on the current month and the first page.
    QCOMPARE(window.ComboBox1->currentText(), QStringLiteral("Месяц текущий"));
    QCOMPARE(window.PageControl1->currentIndex(), 0);

    // Choosing a preset rewrites both pickers and rebuilds every grouping.
    window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(preset));
    QCOMPARE(window.DateTimePickerStart->date(), start);
    QCOMPARE(window.DateTimePickerEnd->date(), end);
    QCOMPARE(window.ComboBox1->currentText(), preset);
    const QList<std::pair<TSummaryGrouping, QString>> frames{
        {TSummaryGrouping::Project, QStringLiteral("frDBgridByProject")},
        {TSummaryGrouping::Customer, QStringLiteral("frDBgridByCustomer")},
        {TSummaryGrouping::Task, QStringLiteral("frDBgridByTask")},
        {TSummaryGrouping::KindJob, QStringLiteral("frDBgridByKindJob")}};
    // The frame found by object name must be the one Frame returns. Its table, its header title
    // and its chart all reflect the same period; each job has one plan hour, and the order matches
    // fact hours, largest first.
    for (const auto& [grouping, name] : frames) {
        TFramedbgrid* frame = window.findChild<TFramedbgrid*>(name);
        QVERIFY2(frame == window.Frame(grouping), qPrintable(name));
        QCOMPARE(frame->Model()->headerData(0, Qt::Horizontal).toString(),
                 SummaryNameTitle(grouping));
        QCOMPARE(Names(*frame), names);
        QCOMPARE(window.Chart(grouping)->Categories(), names);
    }
}

void TestFormReportSvod::aDatePickedByHandMakesThePeriodCustom() {
    AddJobOfName(QStringLiteral("d12"), FToday, 1, 4);
    AddJobOfName(QStringLiteral("d20"), EncodeDate(2026, 2, 20), 1, 1);
    TFormReportSvod window(FHome->Data());
    QCOMPARE(Names(*window.Frame(TSummaryGrouping::Project)), QStringList{"d12"});
    // Counts builds so far, so the test can check that one date change triggers exactly one
    // rebuild.
    const int builds = window.BuildCount();

    // Editing one end by hand switches the preset to "Произвольный" and keeps the other end, 31
    // March from the current month.
    window.DateTimePickerStart->setDate(QDate(2026, 2, 20));
    QCOMPARE(window.ComboBox1->currentText(), QStringLiteral("Произвольный"));
    QCOMPARE(window.DateTimePickerStart->date(), QDate(2026, 2, 20));
    QCOMPARE(window.DateTimePickerEnd->date(), QDate(2026, 3, 31));
    QCOMPARE(window.BuildCount(), builds + 1);
    QCOMPARE(Names(*window.Frame(TSummaryGrouping::Customer)), (QStringList{"d12", "d20"}));

    // A single day: both ends are included.
    window.DateTimePickerEnd->setDate(QDate(2026, 2, 20));
    QCOMPARE(Names(*window.Frame(TSummaryGrouping::KindJob)), QStringList{"d20"});
}

void TestFormReportSvod::aTaskCarriesItsSubtasksInTheTree() {
    // Root > Parent > Child. Jobs hang on Parent (2 plan, 1 fact hours) and Child (3, 2), and one
    // job has no task (1, 1).
    const int root = AddTask(QStringLiteral("Root"));
    const int parent = AddTask(QStringLiteral("Parent"), root);
    const int child = AddTask(QStringLiteral("Child"), parent);
    AddJob(2, 1, {{QStringLiteral("FIDTask"), parent}});
    AddJob(3, 2, {{QStringLiteral("FIDTask"), child}});
    AddJob(1, 1);
    TFormReportSvod window(FHome->Data());
    // Parent's subtree spent 3 of the period's 4 fact hours, which is 75 percent. Root carries the
    // same 3 hours, so it has the same share.
    const QString share = Percent(3.0 / 4 * 100);
    QCOMPARE(Lines(*window.Frame(TSummaryGrouping::Task)),
             (QStringList{"Root 05:00 03:00 " + Percent(60) + " " + share,
                          "  Parent 05:00 03:00 " + Percent(60) + " " + share,
                          "    Child 03:00 02:00 " + Percent(200.0 / 3) + " " + Percent(50),
                          "(без задачи) 01:00 01:00 " + Percent(100) + " " + Percent(25)}));
    // The footer counts the tree once: 5 hours for Root's subtree plus 1 without a task makes 6.
    QCOMPARE(window.Frame(TSummaryGrouping::Task)->FooterText(TFramedbgrid::ColumnPlan),
             QStringLiteral("06:00"));
    // Only the top-level tasks are bars, so the tree's hours count once.
    TSummaryChart* chart = window.Chart(TSummaryGrouping::Task);
    QCOMPARE(chart->Categories(), (QStringList{"Root", "(без задачи)"}));
    QCOMPARE(chart->PlanHours(), (QList<double>{5, 1}));
    QCOMPARE(chart->FactHours(), (QList<double>{3, 1}));
}

void TestFormReportSvod::footerTotalsThePeriodAndPercentsFollowThePlan() {
    const int p1 = InsertRow(FHome->Data(), QStringLiteral("Project"),
                             {{QStringLiteral("NameProject"), "P1"}});
    const int p2 = InsertRow(FHome->Data(), QStringLiteral("Project"),
                             {{QStringLiteral("NameProject"), "P2"}});
    // P1 totals 26 plan and 23 fact hours, P2 totals 0 plan and 7 fact, so 30 fact hours in all.
    // P1's change is 23/26 and its share 23/30. P2 has no plan, so its change cell is empty.
    AddJob(6, 3, {{QStringLiteral("FIDProject"), p1}});
    AddJob(20, 20, {{QStringLiteral("FIDProject"), p1}});
    AddJob(0, 7, {{QStringLiteral("FIDProject"), p2}});
    TFormReportSvod window(FHome->Data());
    TFramedbgrid* frame = window.Frame(TSummaryGrouping::Project);
    // Hours past a day stay hours; a row without plan has no percentage of it.
    QCOMPARE(Lines(*frame),
             (QStringList{"P1 26:00 23:00 " + Percent(2300.0 / 26) + " " + Percent(2300.0 / 30),
                          "P2 00:00 07:00  " + Percent(700.0 / 30)}));
    QCOMPARE(frame->FooterText(TFramedbgrid::ColumnPlan), QStringLiteral("26:00"));
    QCOMPARE(frame->FooterText(TFramedbgrid::ColumnFact), QStringLiteral("30:00"));
    // The footer change divides total fact by total plan: 30/26, about 115.38 percent.
    QCOMPARE(frame->FooterText(TFramedbgrid::ColumnPercentChange), Percent(3000.0 / 26));
    // The share footer reads a plain "100", without decimals.
    QCOMPARE(frame->FooterText(TFramedbgrid::ColumnPercentTotal), QStringLiteral("100"));
    QCOMPARE(frame->FooterText(TFramedbgrid::ColumnName), QString());
}

void TestFormReportSvod::chartShowsTheTenLargestAndTheRestAsOneBar() {
    QStringList expected;
    // P01..P13 each have one plan hour and 13 down to 1 fact hours. P01..P10 become bars, and
    // P11..P13 merge into "Остальные" with 3+2+1 fact and 3 plan hours. The table still keeps all
    // 13 rows.
    for (int i = 1; i <= 13; ++i) {
        const QString name = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        const int project = InsertRow(FHome->Data(), QStringLiteral("Project"),
                                      {{QStringLiteral("NameProject"), name}});
        AddJob(1, 14 - i, {{QStringLiteral("FIDProject"), project}});
        if (i <= 10) expected << name;
    }
    TFormReportSvod window(FHome->Data());
    TSummaryChart* chart = window.Chart(TSummaryGrouping::Project);
    QCOMPARE(chart->Categories(), expected << QStringLiteral("Остальные"));
    QCOMPARE(chart->FactHours().last(), 3.0 + 2 + 1);
    QCOMPARE(chart->PlanHours().last(), 3.0);
    QCOMPARE(window.Frame(TSummaryGrouping::Project)->Model()->rowCount(), 13);
}

void TestFormReportSvod::aJobSavedElsewhereShowsUpAtOnce() {
    TFormReportSvod window(FHome->Data());
    window.show();
    QVERIFY(Names(*window.Frame(TSummaryGrouping::Project)).isEmpty());
    AddJobOfName(QStringLiteral("new"), FToday, 1, 1);
    // Inserting a row alone changes nothing on screen; the broadcast that follows brings the job
    // in.
    QVERIFY(Names(*window.Frame(TSummaryGrouping::Project)).isEmpty());
    BroadcastToForms(WM_JOB_CHANGED, 1, CHANGE_CREATED);
    QCOMPARE(Names(*window.Frame(TSummaryGrouping::Project)), QStringList{"new"});
    QCOMPARE(window.Chart(TSummaryGrouping::KindJob)->Categories(), QStringList{"new"});
}

void TestFormReportSvod::theWindowIsOpenedOnceAndRaisedAfterwards() {
    QWidget owner;
    QPointer<TFormReportSvod> single;
    // The first call creates the window under owner, stores it in single and returns it.
    TFormReportSvod* first = ShowSummaryReport(FHome->Data(), &owner, single);
    QCOMPARE(single.data(), first);
    first->showMinimized();
    // Later calls return the same window and restore it from minimized.
    QCOMPARE(ShowSummaryReport(FHome->Data(), &owner, single), first);
    QVERIFY(!(first->windowState() & Qt::WindowMinimized));
    first->close();
    // QTRY_VERIFY keeps processing events until closing has cleared the pointer.
    QTRY_VERIFY(single.isNull());
}

void TestFormReportSvod::theRowWithoutALinkIsNamedAndStandsApart() {
    const int root = AddTask(QStringLiteral("Root"));
    const int child = AddTask(QStringLiteral("Child"), root);
    // Zeta has no jobs, and the three-line checks below show that it stays out of the tree.
    AddTask(QStringLiteral("Zeta"));
    AddJob(1, 1, {{QStringLiteral("FIDTask"), child}});
    // The jobs without any link spent the most.
    AddJob(5, 5);
    TFormReportSvod window(FHome->Data());
    // The window is sized and shown so the header sections have geometry to click on.
    window.resize(1000, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (TSummaryGrouping grouping : SummaryGroupings())
        QVERIFY2(Names(*window.Frame(grouping)).contains(SummaryNoneName(grouping)),
                 qPrintable(SummaryNoneName(grouping)));
    // In the tree it stays last, at the top level, in whatever order the user sorts.
    window.PageControl1->setCurrentIndex(1);
    TFramedbgrid& tasks = *window.Frame(TSummaryGrouping::Task);
    // Clicking Name twice and Fact twice sorts each column both ways. Through every order, Child
    // stays under Root and the no-task row stays last.
    for (int column : {int(TFramedbgrid::ColumnName), int(TFramedbgrid::ColumnName), int(TFramedbgrid::ColumnFact),
                       int(TFramedbgrid::ColumnFact), int(TFramedbgrid::ColumnPlan)}) {
        ClickHeader(tasks, column);
        const QStringList lines = Lines(tasks);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.last().startsWith(QStringLiteral("(без задачи) 05:00 05:00")), qPrintable(lines.join('|')));
        QVERIFY2(lines[1].startsWith(QStringLiteral("  Child")), qPrintable(lines.join('|')));
    }
    // So does it on paper.
    const TReportPrint print = window.PrintContent();
    // The printed table also keeps the no-task row last and at level 0.
    const TReportTable& table = print.Tables.first();
    QCOMPARE(table.Rows.last().first(), QStringLiteral("(без задачи)"));
    QCOMPARE(table.Levels.last(), 0);
    QVERIFY(ReportHtml(print).contains(QStringLiteral("(без задачи)")));
    // The chart names its bar the same way.
    QCOMPARE(window.Chart(TSummaryGrouping::Task)->Categories(), (QStringList{"(без задачи)", "Root"}));
}

void TestFormReportSvod::aReversedPeriodIsRefused_data() {
    QTest::addColumn<bool>("button");
    QTest::newRow("dates typed") << false;
    QTest::newRow("then Сформировать") << true;
}

void TestFormReportSvod::aReversedPeriodIsRefused() {
    QFETCH(bool, button);
    AddJobOfName(QStringLiteral("d12"), FToday, 1, 4);
    TFormReportSvod window(FHome->Data());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.PeriodWarning->isVisible());
    // A start of 15 April lies after the 31 March end of the current month, so the warning shows
    // on typing alone. Only pressing the build button adds an error.
    Type(window.DateTimePickerStart, QStringLiteral("15042026"));
    QCOMPARE(window.DateTimePickerStart->date(), QDate(2026, 4, 15));
    QVERIFY(window.PeriodWarning->isVisible());
    QCOMPARE(window.PeriodWarning->text(), QStringLiteral("Начало периода позже его конца."));
    if (button) QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    QCOMPARE(FHome->Prompt.Errors,
             button ? QStringList{QStringLiteral("Начало периода позже его конца.")} : QStringList());
    // Nothing is reported for such a period: no rows, no totals, no bars, no scale.
    for (TSummaryGrouping grouping : SummaryGroupings()) {
        const TFramedbgrid& frame = *window.Frame(grouping);
        QCOMPARE(frame.Model()->rowCount(), 0);
        for (int column = 0; column < TFramedbgrid::ColumnCount; ++column)
            QCOMPARE(frame.FooterText(column), QString());
        QVERIFY(window.Chart(grouping)->Categories().isEmpty());
        QVERIFY(window.Chart(grouping)->HourLabels().isEmpty());
    }
    // Put right, the period is reported again.
    Type(window.DateTimePickerStart, QStringLiteral("01032026"));
    QVERIFY(!window.PeriodWarning->isVisible());
    QCOMPARE(Names(*window.Frame(TSummaryGrouping::Project)), QStringList{"d12"});
    QCOMPARE(window.Frame(TSummaryGrouping::Project)->FooterText(TFramedbgrid::ColumnPercentTotal),
             QStringLiteral("100"));
}

void TestFormReportSvod::anEmptyPeriodShowsNoShareAndNoScale() {
    TFormReportSvod window(FHome->Data());
    TFramedbgrid& frame = *window.Frame(TSummaryGrouping::Project);
    // With no jobs, the fact footer still reads "00:00", but the share stays empty because there
    // is no total to divide by.
    QCOMPARE(frame.FooterText(TFramedbgrid::ColumnFact), QStringLiteral("00:00"));
    QCOMPARE(frame.FooterText(TFramedbgrid::ColumnPercentTotal), QString());
    QVERIFY(window.Chart(TSummaryGrouping::Project)->HourLabels().isEmpty());
    // Small hours get a tick per whole hour, each reading differently.
    for (double hours : {0.5, 1.0, 3.0, 7.0}) {
        AddJob(hours, hours);
        // The broadcast rebuilds with the one job just added. Deleting the jobs afterwards,
        // without a broadcast, still leaves each pass with a single job once the next one is
        // broadcast.
        BroadcastToForms(WM_JOB_CHANGED, 1, CHANGE_CREATED);
        const QStringList labels = window.Chart(TSummaryGrouping::Project)->HourLabels();
        QVERIFY2(labels.size() >= 2, qPrintable(labels.join(' ')));
        // A set as large as the list shows that no two tick labels repeat.
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
        FHome->Data().ExecSQL(QStringLiteral("delete from Job"));
    }
}

QTEST_MAIN(TestFormReportSvod)
#include "tst_formreportsvod.moc"
