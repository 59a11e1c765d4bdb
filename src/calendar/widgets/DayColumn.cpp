#include "calendar/widgets/DayColumn.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "app/widgets/ChangeEvent.h"
#include "calendar/LaneGeometry.h"
#include "calendar/TimeStep.h"
#include "calendar/widgets/DayBackgroundPainter.h"
#include "calendar/widgets/DayColumnActions.h"
#include "calendar/widgets/JobBox.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/TimeHelpers.h"

namespace {

int ScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
}

} // namespace

TDayColumn::TDayColumn(TdmMain& data, QWidget* parent)
    : QWidget(parent), FData(data), FScrollBar(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
    FRulerWidth = fontMetrics().horizontalAdvance(QStringLiteral("99:99"));
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this] {
        ApplyBoxes();
        update();
    });
    FActions = new TDayColumnActions(*this);
    SetHoursVisible(std::clamp(data.Settings().ScaleCalendarInHour, TTimeScale::kMinHoursVisible,
                               TTimeScale::kMaxHoursVisible));
}

TDayColumn::~TDayColumn() = default;

void TDayColumn::SetDate(TDateTime date) {
    date = DateOf(date);
    if (FLoaded && date == Date()) return;
    FLayout.SetDate(date);
    update();
    Reload();
    const TDateTime now = TClock::Now();
    if (IsSameDay(date, now)) SetScrollPosition(TimeToPixels(now - kOneHour));
    else SetScrollPosition(TimeToPixels(FLayout.EarliestStart()) - 5);
}

void TDayColumn::SetCompact(bool compact) {
    FCompact = compact;
    FRulerWidth = compact ? 0 : fontMetrics().horizontalAdvance(QStringLiteral("99:99"));
    FScrollBar->setVisible(!compact);
    UpdateScrollRange();
    ApplyBoxes();
    update();
}

void TDayColumn::SetPixelsPerDay(int pixelsPerDay) {
    const int before = PixelsPerDay();
    const int scroll = ScrollPosition();
    FLayout.SetPixelsPerDay(pixelsPerDay);
    for (TJobBox* box : FBoxes) box->SetScale(Scale());
    UpdateScrollRange();
    if (before > 0) SetScrollPosition(static_cast<int>(static_cast<long long>(scroll) * pixelsPerDay / before));
    ApplyBoxes();
    update();
}

void TDayColumn::SetHoursVisible(int hours) {
    if (hours < TTimeScale::kMinHoursVisible || hours > TTimeScale::kMaxHoursVisible || hours == FHoursVisible)
        return;
    FHoursVisible = hours;
    SetPixelsPerDay(TTimeScale::PixelsPerDayFor(ScreenHeight(), hours));
}

int TDayColumn::ScrollPosition() const { return FCompact ? 0 : FScrollBar->value(); }

void TDayColumn::SetScrollPosition(int position) {
    if (!FCompact) FScrollBar->setValue(position);
}

void TDayColumn::UpdateScrollRange() {
    const int day = TimeToPixels(kLastMinuteOfDay);
    FScrollBar->setRange(0, FCompact ? 0 : std::max(0, day - height()));
    FScrollBar->setPageStep(std::max(1, height()));
    FScrollBar->setSingleStep(std::max(1, Scale().StepPixels()));
}

void TDayColumn::SyncSettings() { FLayout.SetDefaultTimeStart(FData.Settings().DefaultTimeStart); }

void TDayColumn::SuspendRedraw() {
    if (FRedrawSuspended++ == 0) setUpdatesEnabled(false);
}

void TDayColumn::ResumeRedraw() {
    if (--FRedrawSuspended == 0) setUpdatesEnabled(true);
}

TLayoutJob TDayColumn::LayoutJobOf(const TJob& job) const {
    TLayoutJob result;
    result.IDJob = job.ID;
    result.JobDate = job.JobDate;
    result.TimePlanStart = job.TimePlanStart;
    result.TimePlanStartisPlan = job.TimePlanStartisPlan;
    result.TimePlanExecution = job.TimePlanExecution;
    result.TimeFactExecution = job.TimeFactExecution;
    result.NotShowInWorkDay = job.NotShowInWorkDay;
    result.FIDTask = job.FIDTask;
    result.FidProject = job.FidProject;
    result.FidImportance = job.FidImportance;
    result.Weight = FWeights.WeightOf(job.FidImportance);
    return result;
}

TJobBox* TDayColumn::CreateBox(TMyQuery& row) {
    auto* box = new TJobBox(FData, this);
    box->hide();
    box->SetScale(Scale());
    box->LoadFromDataSet(&row);
    return box;
}

void TDayColumn::Reload() {
    SuspendRedraw();
    const int scroll = ScrollPosition();
    for (TJobBox* box : FBoxes) {
        box->hide();
        box->deleteLater();
    }
    FBoxes.clear();
    FWeights = TImportanceWeights();
    for (auto importance = FData.OpenImportance(); !importance->Eof(); importance->Next())
        FWeights.Add(importance->AsInteger(QStringLiteral("IDImportance")), importance->AsInteger(QStringLiteral("Weight")));

    std::vector<TLayoutJob> jobs;
    auto rows = FData.OpenDayPlacedJobs(0, Date());
    for (; !rows->Eof(); rows->Next()) {
        FBoxes.push_back(CreateBox(*rows));
        jobs.push_back(LayoutJobOf(FBoxes.back()->Job()));
    }
    SyncSettings();
    FLayout.Reload(std::move(jobs), TClock::Now());
    FLoaded = true;
    FScrollBar->raise();
    ApplyBoxes();
    if (scroll != 0) SetScrollPosition(scroll);
    ResumeRedraw();
    Q_EMIT Arranged(UnplacedCount());
}

void TDayColumn::ArrangeJobs() {
    SuspendRedraw();
    SyncSettings();
    FLayout.Arrange(TClock::Now());
    ApplyBoxes();
    ResumeRedraw();
    Q_EMIT Arranged(UnplacedCount());
}

bool TDayColumn::JobChanged(int jobId, int kind) {
    if (jobId == 0) {
        Reload();
        return false;
    }
    if (kind == 1 || kind == CHANGE_IN_BOX) return true;
    if (kind == CHANGE_CREATED) return AddJobBox(jobId);
    const int index = FLayout.IndexOf(jobId);
    if (index < 0) {
        AddJobBox(jobId);
        return false;
    }
    // The stored job decides, whichever record was changed: one moved to another date leaves.
    if (kind != CHANGE_DELETED) {
        auto row = FData.OpenDayPlacedJobs(jobId, Date());
        if (!row->Eof()) {
            SuspendRedraw();
            FBoxes[index]->LoadFromDataSet(row.get());
            FLayout.UpdateJob(index, LayoutJobOf(FBoxes[index]->Job()));
            ApplyBoxes();
            ResumeRedraw();
            return true;
        }
    }
    SuspendRedraw();
    RemoveBox(index);
    ResumeRedraw();
    Q_EMIT Arranged(UnplacedCount());
    return kind == CHANGE_DELETED;
}

bool TDayColumn::AddJobBox(int jobId) {
    auto row = FData.OpenDayPlacedJobs(jobId, Date());
    if (row->Eof()) return false;
    SuspendRedraw();
    FBoxes.push_back(CreateBox(*row));
    SyncSettings();
    FLayout.AddJob(LayoutJobOf(FBoxes.back()->Job()), TClock::Now());
    FScrollBar->raise();
    ApplyBoxes();
    ResumeRedraw();
    Q_EMIT Arranged(UnplacedCount());
    return true;
}

void TDayColumn::RemoveBox(int index) {
    TJobBox* box = FBoxes[index];
    FBoxes.erase(FBoxes.begin() + index);
    box->hide();
    // The box may be the one whose event led here.
    box->deleteLater();
    SyncSettings();
    FLayout.RemoveJob(index, TClock::Now());
    ApplyBoxes();
}

void TDayColumn::MinuteTick() {
    const TDateTime now = TClock::Now();
    if (IsSameDay(now, Date())) update();
    if (MinuteOfDay(now) % kStepMinutes == 0) ArrangeJobs();
}

void TDayColumn::RelayBand(int top1, int height1, int top2, int height2) {
    FLayout.RelayBand(top1, height1, top2, height2);
    ApplyBoxes();
}

void TDayColumn::ApplyLanes() { ApplyBoxes(); }

void TDayColumn::ApplyBoxes() {
    for (int i = 0; i < BoxCount(); ++i) ApplyBox(i);
}

void TDayColumn::ApplyBox(int index) {
    const TLayoutBox& place = FLayout.Boxes()[index];
    TJobBox* box = FBoxes[index];
    box->SetStart(place.Placed ? place.Start : 0);
    if (!place.Placed) {
        box->hide();
        return;
    }
    const TLaneGeometry lane = TLaneGeometry::Of(ClientWidth(), FRulerWidth, place.Lane, place.LaneCount);
    box->setGeometry(lane.Left, place.Top - ScrollPosition(), lane.Width, place.Height);
    box->show();
}

int TDayColumn::ClientWidth() const { return width() - (FCompact ? 0 : FScrollBar->sizeHint().width()); }

int TDayColumn::IndexOf(const TJobBox* box) const {
    const auto found = std::find(FBoxes.begin(), FBoxes.end(), box);
    return found == FBoxes.end() ? -1 : static_cast<int>(found - FBoxes.begin());
}

TJobBox* TDayColumn::BoxOfJob(int jobId) const {
    const int index = FLayout.IndexOf(jobId);
    return index < 0 ? nullptr : FBoxes[index];
}

TJobBox* TDayColumn::TargetBox() const {
    if (FMenuBox) return FMenuBox;
    for (TJobBox* box : FBoxes)
        if (box->Highlighted()) return box;
    return nullptr;
}

void TDayColumn::SetCommandsEnabled(bool enabled) { FActions->SetEnabled(enabled); }

int TDayColumn::DayTopOf(const TJobBox* box) const {
    const int index = IndexOf(box);
    return index < 0 ? box->y() + ScrollPosition() : FLayout.Boxes()[index].Top;
}

void TDayColumn::BringToFront(TJobBox* box) {
    const int index = IndexOf(box);
    if (index < 0) return;
    FLayout.BringToFront(index);
    std::rotate(FBoxes.begin() + index, FBoxes.begin() + index + 1, FBoxes.end());
    box->raise();
    FScrollBar->raise();
}

void TDayColumn::MoveBox(TJobBox* box, TDateTime start) {
    const int index = IndexOf(box);
    if (index < 0) return;
    start = std::clamp(start, kStepTime, kLastMinuteOfDay - kStepTime + kOneMinute);
    FLayout.MoveBox(index, RoundToStep(start));
    ApplyBoxes();
}

void TDayColumn::StretchBox(TJobBox* box, TDateTime start) {
    const int index = IndexOf(box);
    if (index < 0) return;
    if (FLayout.Boxes()[index].Start != start) FLayout.MoveBox(index, start);
    TLayoutJob job = LayoutJobOf(box->Job());
    if (job.HasStart()) job.TimePlanStart = start;
    job.TimePlanExecution = Scale().PixelsToTime(box->PlanPixels());
    job.TimeFactExecution = Scale().PixelsToTime(box->FactPixels());
    FLayout.UpdateJob(index, job);
    ApplyBoxes();
}

void TDayColumn::BoxSaved(TJobBox* box) {
    const int index = IndexOf(box);
    if (index < 0) return;
    FLayout.UpdateJob(index, LayoutJobOf(box->Job()));
    ApplyBoxes();
}

void TDayColumn::BeginDrag(TJobBox* box) {
    const int index = IndexOf(box);
    if (index < 0) return;
    TLayoutJob job = LayoutJobOf(box->Job());
    if (!job.HasStart()) job.TimePlanStart = FLayout.Boxes()[index].Start;
    FLayout.UpdateJob(index, job);
}

TDayColumn* TDayColumn::ColumnAt(QPoint globalPos) const {
    const QWidget* host = parentWidget();
    if (!host) return rect().contains(mapFromGlobal(globalPos)) ? const_cast<TDayColumn*>(this) : nullptr;
    const QPoint inHost = host->mapFromGlobal(globalPos);
    for (QObject* child : host->children()) {
        auto* column = qobject_cast<TDayColumn*>(child);
        if (column && !column->isHidden() && column->geometry().contains(inHost)) return column;
    }
    return nullptr;
}

void TDayColumn::TakeOver(TJobBox* box) {
    TDayColumn* from = box->Column();
    if (!from || from == this) return;
    const TDateTime start = from->FLayout.Boxes()[from->IndexOf(box)].Start;
    from->SuspendRedraw();
    const int index = from->IndexOf(box);
    from->FBoxes.erase(from->FBoxes.begin() + index);
    from->SyncSettings();
    from->FLayout.RemoveJob(index, TClock::Now());
    from->ApplyBoxes();
    from->ResumeRedraw();
    Q_EMIT from->Arranged(from->UnplacedCount());

    SuspendRedraw();
    box->setParent(this);
    box->SetScale(Scale());
    box->Job().JobDate = Date();
    TLayoutJob job = LayoutJobOf(box->Job());
    job.TimePlanStart = start;
    FBoxes.push_back(box);
    SyncSettings();
    FLayout.AddJob(job, TClock::Now());
    FScrollBar->raise();
    ApplyBoxes();
    ResumeRedraw();
}

void TDayColumn::CancelDrag(TJobBox* box, TDayColumn* origin) {
    const int jobId = box->JobId();
    box->LoadFromDataSet(nullptr);
    JobChanged(jobId, CHANGE_SAVED);
    if (origin && origin != this) origin->JobChanged(jobId, CHANGE_SAVED);
}

bool TDayColumn::event(QEvent* event) {
    // Reached only when the column is a window of its own; inside a view the view passes changes on.
    if (event->type() == TChangeEvent::EventType()) {
        const auto* change = static_cast<TChangeEvent*>(event);
        if (change->Message == WM_JOB_CHANGED) JobChanged(static_cast<int>(change->WParam), static_cast<int>(change->LParam));
        else if (change->Message == WM_MINUTE_TICK) MinuteTick();
        return true;
    }
    return QWidget::event(event);
}

void TDayColumn::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int scroll = ScrollPosition();
    painter.translate(0, -scroll);
    const TDateTime now = TClock::Now();
    TDayBackgroundPainter::TParams params;
    params.Scale = Scale();
    params.Width = ClientWidth();
    params.RulerWidth = FRulerWidth;
    params.Compact = FCompact;
    if (IsSameDay(now, Date())) params.NowPixel = TimeToPixels(now);
    else if (Date() < DateOf(now)) params.NowPixel = PixelsPerDay();
    TDayBackgroundPainter::Paint(painter, palette(), params, event->rect().translated(0, scroll));
}

void TDayColumn::resizeEvent(QResizeEvent*) {
    const int barWidth = FScrollBar->sizeHint().width();
    FScrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    UpdateScrollRange();
    ApplyBoxes();
}

void TDayColumn::wheelEvent(QWheelEvent* event) {
    if (FCompact) return event->ignore();
    const bool towardsUser = event->angleDelta().y() <= 0;
    if (event->modifiers() & Qt::ControlModifier)
        SetHoursVisible(FHoursVisible + (towardsUser ? 1 : -1));
    else
        SetScrollPosition(ScrollPosition() + (towardsUser ? 1 : -1) * TimeToPixels(FData.Settings().TimeScroll));
    event->accept();
}

void TDayColumn::contextMenuEvent(QContextMenuEvent* event) {
    QWidget* child = childAt(event->pos());
    auto* box = qobject_cast<TJobBox*>(child);
    if (box) {
        FMenuBox = box;
        FActions->JobMenu()->exec(event->globalPos());
        FMenuBox = nullptr;
    } else {
        FActions->FrameMenu()->exec(event->globalPos());
    }
}

void TDayColumn::enterEvent(QEnterEvent*) { setFocus(Qt::MouseFocusReason); }
