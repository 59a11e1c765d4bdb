/*
 * Builds the summary report window. A preset combo and two date pickers choose the period, and
 * four grid-and-chart pairs, two per tab, are filled from BuildSummary, one pair per grouping.
 * Choosing a preset writes the pickers and builds the report. Editing a date by hand switches the
 * combo to the custom preset, which also builds. A reversed period empties every grid and chart
 * instead of building. Change events rebuild the report, and PrintContent hands the open tab's
 * tables and charts to the print buttons.
 */
#include "reports/widgets/FormReportSvod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/DmMain.h"
#include "reports/SummaryPeriod.h"
#include "reports/SummaryReport.h"
#include "reports/widgets/FrameDbGrid.h"
#include "reports/widgets/PeriodWarning.h"
#include "reports/widgets/ReportPrintButtons.h"
#include "reports/widgets/SummaryChart.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"
#include "ui/widgets/ChangeEvent.h"
#include "ui/widgets/DatePicker.h"

// PrintButtons calls back into PrintContent at each click, so print and PDF take the report as it
// stands at that moment.
TFormReportSvod::TFormReportSvod(TdmMain& data, QWidget* parent)
    : TFormBase(parent),
      ComboBox1(new QComboBox(this)),
      DateTimePickerStart(NewDatePicker(this)),
      DateTimePickerEnd(NewDatePicker(this)),
      BitBtn1(new QPushButton(QStringLiteral("Сформировать"), this)),
      PageControl1(new QTabWidget(this)),
      PrintButtons(new TReportPrintButtons(data, [this] { return PrintContent(); }, this)),
      PeriodWarning(new TPeriodWarning(DateTimePickerStart, DateTimePickerEnd, this)),
      FData(data) {
    setWindowTitle(QStringLiteral("Сводный отчет"));
    resize(1000, 640);
    ComboBox1->addItems(SummaryPresetTexts());
    BitBtn1->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Период"), this));
    top->addWidget(ComboBox1);
    top->addWidget(new QLabel(QStringLiteral("C"), this));
    top->addWidget(DateTimePickerStart);
    top->addWidget(new QLabel(QStringLiteral("по"), this));
    top->addWidget(DateTimePickerEnd);
    top->addWidget(BitBtn1);
    top->addWidget(PeriodWarning);
    top->addStretch(1);
    top->addWidget(PrintButtons);

    // AddGrouping registers the grid and chart that Frame and Chart return for a grouping; a
    // grouping not added here stays null in both arrays.
    auto* projects = new QSplitter(Qt::Horizontal, PageControl1);
    AddGrouping(projects, TSummaryGrouping::Project, QStringLiteral("frDBgridByProject"));
    AddGrouping(projects, TSummaryGrouping::Customer, QStringLiteral("frDBgridByCustomer"));
    PageControl1->addTab(projects, QStringLiteral("Проекты/Заказчики"));
    auto* tasks = new QSplitter(Qt::Horizontal, PageControl1);
    AddGrouping(tasks, TSummaryGrouping::Task, QStringLiteral("frDBgridByTask"));
    AddGrouping(tasks, TSummaryGrouping::KindJob, QStringLiteral("frDBgridByKindJob"));
    PageControl1->addTab(tasks, QStringLiteral("Задачи/Категории"));
    PageControl1->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);

    // The signals are connected before the preset is set, so setting it below already runs
    // PresetChosen.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormReportSvod::PresetChosen);
    connect(DateTimePickerStart, &QDateEdit::dateChanged, this,
            &TFormReportSvod::DateChangedByHand);
    connect(DateTimePickerEnd, &QDateEdit::dateChanged, this, &TFormReportSvod::DateChangedByHand);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormReportSvod::BitBtn1Click);
    // This fills the pickers and builds the first report only when the index differs from the
    // current one; addItems made the first item current before the connection existed, without a
    // build.
    ComboBox1->setCurrentIndex(int(TSummaryPreset::ThisMonth));
}

void TFormReportSvod::AddGrouping(QSplitter* splitter, TSummaryGrouping grouping,
                                  const QString& name) {
    // Each grouping is a vertical splitter with the grid above the chart at equal stretch, and
    // neither side can be collapsed away.
    auto* column = new QSplitter(Qt::Vertical, splitter);
    column->setChildrenCollapsible(false);
    auto* frame = new TFramedbgrid(column);
    frame->setObjectName(name);
    auto* chart = new TSummaryChart(column);
    column->setStretchFactor(0, 1);
    column->setStretchFactor(1, 1);
    // The grouping's value indexes the four-slot arrays, so it has to lie between 0 and 3.
    FFrames[int(grouping)] = frame;
    FCharts[int(grouping)] = chart;
}

TReportPrint TFormReportSvod::PrintContent() const {
    TReportPrint report;
    report.Title = windowTitle();
    report.Subtitle = QStringLiteral("Период: %1 – %2. %3")
                          .arg(DateTimePickerStart->date().toString(QStringLiteral("dd.MM.yyyy")),
                               DateTimePickerEnd->date().toString(QStringLiteral("dd.MM.yyyy")),
                               PageControl1->tabText(PageControl1->currentIndex()));
    // Index 1 is the second tab added, tasks and categories; any other tab prints projects and
    // customers, in the order they stand on the tab.
    const bool tasks = PageControl1->currentIndex() == 1;
    for (TSummaryGrouping grouping : tasks ? QList<TSummaryGrouping>{TSummaryGrouping::Task, TSummaryGrouping::KindJob}
                                           : QList<TSummaryGrouping>{TSummaryGrouping::Project, TSummaryGrouping::Customer}) {
        report.Tables << TableOfView(Frame(grouping)->View());
        report.Charts << Chart(grouping)->grab().toImage();
    }
    return report;
}

TFramedbgrid* TFormReportSvod::Frame(TSummaryGrouping grouping) const {
    return FFrames[int(grouping)];
}

TSummaryChart* TFormReportSvod::Chart(TSummaryGrouping grouping) const {
    return FCharts[int(grouping)];
}

void TFormReportSvod::PresetChosen(int index) {
    // A negative index comes when the combo has no current item; nothing is changed then.
    if (index < 0) return;
    TDateTime start = DateToDays(DateTimePickerStart->date());
    TDateTime end = DateToDays(DateTimePickerEnd->date());
    // start and end go in holding the pickers' dates and are read back afterwards as the period to
    // show.
    ApplySummaryPreset(TSummaryPreset(index), TClock::Today(), start, end);
    // Each setDate emits dateChanged; the flag keeps DateChangedByHand from taking these writes
    // for hand edits and switching to the custom preset.
    FSettingDates = true;
    DateTimePickerStart->setDate(DaysToDate(start));
    DateTimePickerEnd->setDate(DaysToDate(end));
    FSettingDates = false;
    BuildReport();
}

void TFormReportSvod::DateChangedByHand() {
    if (FSettingDates) return;
    const int custom = int(TSummaryPreset::Custom);
    if (ComboBox1->currentIndex() != custom) {
        // Choosing "Произвольный" keeps the dates and builds the report once.
        ComboBox1->setCurrentIndex(custom);
        return;
    }
    BuildReport();
}

void TFormReportSvod::BitBtn1Click() {
    // The message is shown and the build still runs, so the grids are emptied rather than left
    // showing the previous period.
    if (PeriodWarning->Reversed()) FData.Prompt().Error(TPeriodWarning::Text());
    BuildReport();
}

void TFormReportSvod::BuildReport() {
    if (PeriodWarning->Reversed()) {
        // Tables of another period beside these dates would mislead.
        for (TSummaryGrouping grouping : SummaryGroupings()) {
            Frame(grouping)->Clear();
            Chart(grouping)->SetRows({});
        }
        return;
    }
    const TDateTime start = DateToDays(DateTimePickerStart->date());
    const TDateTime end = DateToDays(DateTimePickerEnd->date());
    for (TSummaryGrouping grouping : SummaryGroupings()) {
        const TSummaryReport report = BuildSummary(FData, grouping, start, end);
        TFramedbgrid* frame = Frame(grouping);
        // Totals are set before the rows because SetTotalPlan and SetTotalFact empty the grid, and
        // ShowTotals needs the spent total for each row's share.
        frame->SetNameTitle(SummaryNameTitle(grouping));
        frame->SetTotalPlan(report.TotalPlan);
        frame->SetTotalFact(report.TotalFact);
        frame->SetSource(report.Rows);
        frame->SetTreeMode(grouping == TSummaryGrouping::Task);
        frame->ShowTotals();
        Chart(grouping)->SetRows(report.Rows);
    }
    // The count rises only for a build that read data, not for an emptied reversed period.
    ++FBuildCount;
}

bool TFormReportSvod::event(QEvent* event) {
    // The base class handles the event first; a change event is then reported as handled whatever
    // its message.
    const bool handled = TFormBase::event(event);
    if (event->type() != TChangeEvent::EventType()) return handled;
    switch (static_cast<TChangeEvent*>(event)->Message) {
        case WM_JOB_CHANGED:
        case WM_TASK_CHANGED:
        case WM_PROJECT_CHANGED:
        case WM_CUSTOMER_CHANGED:
            // Any of these four messages rebuilds all groupings for the pickers' period; a
            // reversed period empties them again.
            BuildReport();
            break;
        default:
            break;
    }
    return true;
}

TFormReportSvod* ShowSummaryReport(TdmMain& data, QWidget* parent,
                                   QPointer<TFormReportSvod>& window) {
    // window is a QPointer, so it is null again once a window freed on close is gone, and the next
    // call creates a new one.
    if (!window) {
        window = new TFormReportSvod(data, parent);
        window->SetFreeOnClose(true);
    }
    // Clearing only the minimized flag brings the window back while keeping a maximized one
    // maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
