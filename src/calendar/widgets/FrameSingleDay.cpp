/*
 * Builds the one-day calendar view: a TDayColumn beside a right panel that holds a month calendar,
 * a grid of the day's totals and task deadline counts, and a tab with the day's other jobs. The
 * constructor builds only the right panel; Init creates the column and the list and joins them in
 * a splitter, so Init has to run before GoToDate or Refresh. GoToDate gives the column, the list
 * and the calendar one date; UpdateSummary then fills the labels from the column, the list and the
 * data model, and runs again whenever the list's row count changes or the column emits Arranged.
 * Job change notices reload the column, the list and any open window of unplaced jobs.
 */
#include "calendar/widgets/FrameSingleDay.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "calendar/widgets/DayColumn.h"
#include "lists/widgets/FormSimpleListJob.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListOtherJob.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/RussianPlural.h"
#include "storage/TimeHelpers.h"

namespace {

QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Right-aligned 37-pixel cells keep the numbers of the totals grid in one column.
QLabel* ValueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(37);
    return label;
}

}  // namespace

TFrameSingleDay::TFrameSingleDay(TdmMain& data, QWidget* parent)
    : TFrameCalendarView(parent),
      FData(data),
      FPanelRight(new QWidget(this)),
      FMonthCalendar(new QCalendarWidget(FPanelRight)),
      FLabelUnPlacedJob(new QLabel(FPanelRight)),
      FTotalJobs(ValueLabel(FPanelRight)),
      FTimePlan(ValueLabel(FPanelRight)),
      FTimeFact(ValueLabel(FPanelRight)),
      FPages(new QTabWidget(FPanelRight)) {
    FPanelRight->setAutoFillBackground(true);
    QPalette white = FPanelRight->palette();
    white.setColor(QPalette::Window, Qt::white);
    FPanelRight->setPalette(white);

    FMonthCalendar->setFirstDayOfWeek(Qt::Monday);
    FMonthCalendar->setLocale(QLocale(QLocale::Russian));
    FMonthCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    FMonthCalendar->setFixedSize(180, 160);
    connect(FMonthCalendar, &QCalendarWidget::clicked, this, [this](QDate date) { GoToDate(DateToDays(date)); });

    // The totals grid holds a bold heading "Дела", three caption and value rows, the unplaced
    // link, a bold heading "Задачи" and three deadline rows.
    auto* itog = new QWidget(FPanelRight);
    auto* grid = new QGridLayout(itog);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    int row = 0;
    grid->addWidget(BoldLabel(QStringLiteral("Дела"), itog), row++, 0, 1, 2);
    const std::pair<const char*, QLabel*> totals[] = {{"Всего дел на дату", FTotalJobs},
                                                      {"Запланировано времени", FTimePlan},
                                                      {"Учтено времени", FTimeFact}};
    for (const auto& [caption, value] : totals) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), itog), row, 0);
        // The value labels were created on the panel in the initialiser list and are moved into
        // the grid's widget here.
        value->setParent(itog);
        grid->addWidget(value, row++, 1);
    }
    // The unplaced label is red and acts as a link: eventFilter catches its mouse release and
    // opens the list of unplaced jobs.
    FLabelUnPlacedJob->setParent(itog);
    QPalette red = FLabelUnPlacedJob->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    FLabelUnPlacedJob->setPalette(red);
    FLabelUnPlacedJob->setCursor(Qt::PointingHandCursor);
    FLabelUnPlacedJob->installEventFilter(this);
    grid->addWidget(FLabelUnPlacedJob, row++, 0, 1, 2);
    grid->addWidget(BoldLabel(QStringLiteral("Задачи"), itog), row++, 0, 1, 2);
    const char* deadlines[] = {"просроченные", "к завершению сегодня", "\"горячие\""};
    // Rows 0, 1 and 2 match Overdue, DueToday and Tight in UpdateSummary; the first two values are
    // bold, and the overdue value is also red.
    for (int i = 0; i < 3; ++i) {
        FDeadlineLabels[i] = new QLabel(QString::fromUtf8(deadlines[i]), itog);
        FDeadlineValues[i] = ValueLabel(itog);
        QFont bold = FDeadlineValues[i]->font();
        bold.setBold(i < 2);
        FDeadlineValues[i]->setFont(bold);
        grid->addWidget(FDeadlineLabels[i], row, 0);
        grid->addWidget(FDeadlineValues[i], row++, 1);
    }
    QPalette redValue = FDeadlineValues[0]->palette();
    redValue.setColor(QPalette::WindowText, Qt::red);
    FDeadlineValues[0]->setPalette(redValue);
    // A stretch under the last row keeps the rows at the top when the grid is taller than they
    // need.
    grid->setRowStretch(row, 1);

    FTop = new QWidget(FPanelRight);
    FTopLayout = new QBoxLayout(QBoxLayout::LeftToRight, FTop);
    FTopLayout->setContentsMargins(0, 0, 0, 0);
    FTopLayout->addWidget(FMonthCalendar);
    FTopLayout->addWidget(itog, 1);
    // The top row's width follows the panel, which may narrow to the calendar or the totals,
    // whichever is wider; the row then stacks them (ArrangeTop).
    FTop->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The panel is never narrower than the wider of the 180-pixel calendar and the totals grid's
    // least width, so the two still fit when stacked.
    FPanelRight->setMinimumWidth(std::max(FMonthCalendar->width(), itog->minimumSizeHint().width()));
    FPanelRight->installEventFilter(this);
    // The top row is arranged once here, since the panel has not been resized yet.
    ArrangeTop();

    auto* right = new QVBoxLayout(FPanelRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(FTop);
    auto* filter = new QWidget(FPanelRight);
    filter->setFixedHeight(32);
    right->addWidget(filter);
    right->addWidget(FPages, 1);
}

void TFrameSingleDay::Init() {
    // The column and the list exist only from here on; until then they are null, which is why
    // UpdateSummary, RefreshToday, ScaleChanged, HandleMessage and the filter test FDayColumn.
    FDayColumn = new TDayColumn(FData, this);
    FOtherJobs = new TFrameListOtherJob(FData, FPages);
    FPages->addTab(FOtherJobs, QString());
    auto* splitter = new QSplitter(this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(FDayColumn);
    splitter->addWidget(FPanelRight);
    // A wider window widens the day; a narrow one narrows the right panel first, down to its
    // calendar, and the day column keeps room for its scale and a readable box.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    FDayColumn->setMinimumWidth(DayColumnMinimumWidth);
    // In the starting split the panel gets its designed 357 pixels and the column gets the rest of
    // the frame's width at this moment.
    splitter->setSizes({width() - RightPanelWidth, RightPanelWidth});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    // The list and the column answer the same keys; they go to whichever part the user works in.
    FOtherJobs->GetGrid()->installEventFilter(this);
    // Commands start enabled in the column; eventFilter turns them off while the list's grid has
    // the focus.
    FDayColumn->SetCommandsEnabled(true);
    connect(FOtherJobs, &TFrameListOtherJob::RowCountChanged, this, [this] { UpdateSummary(); });
    connect(FDayColumn, &TDayColumn::Arranged, this, [this] { UpdateSummary(); });
    FOtherJobs->Init();
}

void TFrameSingleDay::ArrangeTop() {
    // The totals stand beside the calendar while there is room for both, else under it.
    const int besideWidth = FMonthCalendar->width() + FTopLayout->itemAt(1)->widget()->sizeHint().width();
    const bool beside = FPanelRight->width() >= besideWidth;
    const int height = FMonthCalendar->height();
    FTopLayout->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    FTop->setFixedHeight(beside ? height : height + FTopLayout->itemAt(1)->widget()->sizeHint().height());
}

bool TFrameSingleDay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FPanelRight && event->type() == QEvent::Resize) ArrangeTop();
    if (watched == FLabelUnPlacedJob && event->type() == QEvent::MouseButtonRelease) {
        LabelUnPlacedJobClick();
        return true;
    }
    // A set FDayColumn means Init has run, so FOtherJobs exists too.
    if (FDayColumn && watched == FOtherJobs->GetGrid()) {
        if (event->type() == QEvent::FocusIn) FDayColumn->SetCommandsEnabled(false);
        if (event->type() == QEvent::FocusOut) FDayColumn->SetCommandsEnabled(true);
    }
    return TFrameCalendarView::eventFilter(watched, event);
}

QWidget* TFrameSingleDay::GetGrid() { return FDayColumn; }

void TFrameSingleDay::GoToDate(TDateTime date) {
    // Only the date part is kept, and the column, the list and the calendar all take that same
    // day.
    FDate = DateOf(date);
    FDayColumn->SetDate(FDate);
    FOtherJobs->SetDate(FDate);
    FMonthCalendar->setSelectedDate(DaysToDate(FDate));
    UpdateSummary();
    // The keyboard focus goes to the column, so its commands apply at once.
    if (window()) FDayColumn->setFocus();
}

void TFrameSingleDay::UpdateSummary() {
    // Before Init there is nothing to count.
    if (!FDayColumn) return;
    const int unplaced = FDayColumn->UnplacedCount();
    const QString jobs = RussianCount(unplaced, QStringLiteral("дело"), QStringLiteral("дела"), QStringLiteral("дел"));
    // The text is empty when no job is unplaced, so no link shows; otherwise the count goes with
    // the matching Russian form of "дело".
    FLabelUnPlacedJob->setText(unplaced <= 0 ? QString() : QStringLiteral("Не размещено ") + jobs);
    // The first tab's caption carries the list's row count.
    FPages->setTabText(0, QStringLiteral("Выполнить (%1)").arg(FOtherJobs->RowCount()));
    const TDayTotals totals = FData.GetDayTotals(FDate);
    FTotalJobs->setText(QString::number(totals.Count));
    FTimePlan->setText(FormatDuration(totals.Plan));
    FTimeFact->setText(FormatDuration(totals.Fact));
    // The deadline counts come from the model without a date, unlike the day totals above.
    const TTaskDeadlines deadlines = FData.CountTaskDeadlines();
    const int counts[3] = {deadlines.Overdue, deadlines.DueToday, deadlines.Tight};
    for (int i = 0; i < 3; ++i) {
        // Each deadline row is hidden while its count is 0.
        FDeadlineLabels[i]->setVisible(counts[i] > 0);
        FDeadlineValues[i]->setVisible(counts[i] > 0);
        FDeadlineValues[i]->setText(QString::number(counts[i]));
    }
}

namespace {

// The unplaced jobs as the list's id filter; an empty filter would list every job of the base.
QString UnplacedIdFilter(const TDayColumn& column) {
    const QString ids = column.UnplacedJobIds();
    return ids.isEmpty() ? QStringLiteral("0") : ids;
}

}  // namespace

void TFrameSingleDay::LabelUnPlacedJobClick() {
    // Nothing opens when the column has no unplaced jobs or a window of them is already open.
    if (!FDayColumn || FDayColumn->UnplacedCount() <= 0 || FUnplacedWindow) return;
    TFormSimpleListJob window(FData, this->window());
    window.setWindowTitle(QStringLiteral("Список неразмещенных дел"));
    window.JobList()->SetJobIds(UnplacedIdFilter(*FDayColumn));
    // The window is recorded while it runs modally, so HandleMessage can refresh it; the reset
    // after exec, and the QPointer, clear it once it closes.
    FUnplacedWindow = &window;
    window.exec();
    FUnplacedWindow = nullptr;
}

void TFrameSingleDay::HandleMessage(int message, long long wParam, long long lParam) {
    // Before Init the column is null and the notices are ignored.
    if (message != WM_JOB_CHANGED || !FDayColumn) return;
    // A box has already dealt with its own change.
    if (lParam == 1 || lParam == CHANGE_IN_BOX) return;
    // After the column, the list reloads and the summary is recounted, as the change can alter
    // both.
    FDayColumn->JobChanged(static_cast<int>(wParam), static_cast<int>(lParam));
    FOtherJobs->ReloadJobs();
    UpdateSummary();
    // An open window of unplaced jobs gets a new id filter from the column and reloads, so it
    // follows jobs that become placed or unplaced.
    if (FUnplacedWindow) {
        FUnplacedWindow->JobList()->SetJobIds(UnplacedIdFilter(*FDayColumn));
        FUnplacedWindow->JobList()->LoadJobs(true);
    }
}

void TFrameSingleDay::Refresh() {
    // Reloads the list and the column for the current date, then recounts the summary.
    FOtherJobs->ReloadJobs();
    FDayColumn->Reload();
    UpdateSummary();
}

void TFrameSingleDay::RefreshToday() {
    if (!FDayColumn) return;
    // The column gets the minute tick whatever its date, unlike the multi-day view, which ticks
    // only today's column.
    FDayColumn->MinuteTick();
    UpdateSummary();
}

void TFrameSingleDay::ScaleChanged() {
    // The single day passes the setting ScaleCalendarInHour to SetHoursVisible instead of a
    // pixels-per-day value.
    if (FDayColumn) FDayColumn->SetHoursVisible(FData.Settings().ScaleCalendarInHour);
}
