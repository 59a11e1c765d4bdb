/*
 * Builds and drives a day column widget. The constructor sets up the scroll bar, the commands and
 * the zoom taken from the settings. Changes of date, compact mode and scale go through TDayLayout,
 * then the boxes are placed again with ApplyBoxes and the column is repainted. Scrolling moves the
 * boxes and the painted background together, and paintEvent hands the background to
 * TDayBackgroundPainter in day pixels. Change messages, the wheel and the context menu are passed
 * on to the layout code and to TDayColumnActions.
 */
#include "calendar/widgets/DayColumn.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "ui/widgets/ChangeEvent.h"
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
    // Without a primary screen, a height of 768 pixels is assumed when working out the zoom.
    return screen ? screen->geometry().height() : 768;
}

} // namespace

TDayColumn::TDayColumn(TdmMain& data, QWidget* parent)
    : QWidget(parent), FData(data), FScrollBar(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
    FRulerWidth = fontMetrics().horizontalAdvance(QStringLiteral("99:99"));
    // Boxes are placed in day pixels minus the scroll offset, so each scroll step places every box
    // again.
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this] {
        ApplyBoxes();
        update();
    });
    FActions = new TDayColumnActions(*this);
    // The stored zoom is clamped first so SetHoursVisible never ignores it. Because FHoursVisible
    // starts at 0, the value always counts as a change, and the scale is set.
    SetHoursVisible(std::clamp(data.Settings().ScaleCalendarInHour, TTimeScale::kMinHoursVisible,
                               TTimeScale::kMaxHoursVisible));
}

TDayColumn::~TDayColumn() = default;

void TDayColumn::SetDate(TDateTime date) {
    date = DateOf(date);
    // The first call always loads, even when the layout already holds that date; later calls for
    // the same date do nothing.
    if (FLoaded && date == Date()) return;
    FLayout.SetDate(date);
    update();
    Reload();
    const TDateTime now = TClock::Now();
    // An hour before now, but never back into the evening when the day has just begun.
    if (IsSameDay(date, now)) SetScrollPosition(TimeToPixels(std::max(TimeOf(now) - kOneHour, 0.0)));
    else SetScrollPosition(TimeToPixels(FLayout.EarliestStart()) - 5);
}

void TDayColumn::SetCompact(bool compact) {
    FCompact = compact;
    // The ruler is as wide as the widest time label; compact columns have none, because their host
    // draws it.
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
    // Keeps the same time at the top: a scroll of 600 at 1440 pixels a day becomes 1200 at 2880.
    // The product is taken in 64 bits.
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
    // The range ends where 23:59 lies, less the height shown; a compact column has a range of 0
    // and never scrolls.
    const int day = TimeToPixels(kLastMinuteOfDay);
    FScrollBar->setRange(0, FCompact ? 0 : std::max(0, day - height()));
    FScrollBar->setPageStep(std::max(1, height()));
    FScrollBar->setSingleStep(std::max(1, Scale().StepPixels()));
}

void TDayColumn::SyncSettings() { FLayout.SetDefaultTimeStart(FData.Settings().DefaultTimeStart); }

void TDayColumn::SuspendRedraw() {
    // The calls are counted, so nested suspends turn updates back on only at the outermost resume.
    if (FRedrawSuspended++ == 0) setUpdatesEnabled(false);
}

void TDayColumn::ResumeRedraw() {
    if (--FRedrawSuspended == 0) setUpdatesEnabled(true);
}

bool TDayColumn::event(QEvent* event) {
    // Reached only when the column is a window of its own; inside a view the view passes changes on.
    if (event->type() == TChangeEvent::EventType()) {
        const auto* change = static_cast<TChangeEvent*>(event);
        if (change->Message == WM_JOB_CHANGED) JobChanged(static_cast<int>(change->WParam), static_cast<int>(change->LParam));
        else if (change->Message == WM_MINUTE_TICK) MinuteTick();
        // Change events are used up here and never reach QWidget::event.
        return true;
    }
    return QWidget::event(event);
}

void TDayColumn::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int scroll = ScrollPosition();
    // The painter works in day pixels, and the dirty rect is shifted by the same amount below.
    painter.translate(0, -scroll);
    const TDateTime now = TClock::Now();
    TDayBackgroundPainter::TParams params;
    params.Scale = Scale();
    params.Width = ClientWidth();
    params.RulerWidth = FRulerWidth;
    params.Compact = FCompact;
    // Today gets the present moment; a past date has the whole day as past; a future date keeps 0.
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
    // A compact column leaves the wheel to the host that scrolls it.
    if (FCompact) return event->ignore();
    // Turning the wheel towards the user scrolls down by the TimeScroll setting, or, with Ctrl
    // held, shows one more hour.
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
        // Kept only while the menu runs, so TargetBox gives this box to the job commands; the
        // QPointer becomes null if the box is deleted in the meantime.
        FMenuBox = box;
        FActions->JobMenu()->exec(event->globalPos());
        FMenuBox = nullptr;
    } else {
        FActions->FrameMenu()->exec(event->globalPos());
    }
}

void TDayColumn::enterEvent(QEnterEvent*) { setFocus(Qt::MouseFocusReason); }
