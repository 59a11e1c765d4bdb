/*
 * Shows several consecutive days as compact TDayColumn widgets side by side in one scroll area,
 * over a ruler of hours drawn across the whole width of the scrolled day widget, with a top panel
 * that holds one label per day and the paging buttons. SetFirstDate or Refresh leads to Rebuild,
 * which recreates every column and label; LayOutColumns then sizes them from the viewport width
 * whenever that width changes. The header and the ruler have no paint code of their own: this
 * frame filters their paint events, and it also takes the wheel for the columns, the ruler and the
 * viewport. FPixelsPerDay is the one vertical scale shared by the day widget, the ruler and all
 * columns.
 */
#include "calendar/widgets/FrameMultyDay.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "calendar/TimeScale.h"
#include "calendar/widgets/DayColumn.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"

TFrameMultyDay::TFrameMultyDay(TdmMain& data, QWidget* parent)
    : TFrameCalendarView(parent),
      FData(data),
      FPanelTop(new QWidget(this)),
      FHeader(new QWidget(FPanelTop)),
      FNext(new QPushButton(QStringLiteral(">"), FPanelTop)),
      FPrevious(new QPushButton(QStringLiteral("<"), FPanelTop)),
      FScrollBox(new QScrollArea(this)),
      FDay(new QWidget),
      FRuler(new QWidget(FDay)) {
    FPixelsPerDay = SettingPixelsPerDay();
    // The ruler is as wide as the text "99:99", so any hh:mm label fits in it.
    FRulerWidth = FRuler->fontMetrics().horizontalAdvance(QStringLiteral("99:99"));

    FPanelTop->setFixedHeight(20);
    FHeader->installEventFilter(this);
    FNext->setFixedSize(20, 18);
    FPrevious->setFixedSize(20, 18);
    // Paging moves by the whole number of days shown: with three days from the 10th, ">" starts at
    // the 13th and "<" at the 7th.
    connect(FNext, &QPushButton::clicked, this, [this] { SetFirstDate(FFirstDate + FDayCount); });
    connect(FPrevious, &QPushButton::clicked, this, [this] { SetFirstDate(FFirstDate - FDayCount); });

    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes over the day widget, which was created without a parent.
    FScrollBox->setWidget(FDay);
    // The day widget is as tall as 23:59 on the current scale, so the scroll range spans the whole
    // day.
    FDay->setFixedHeight(static_cast<int>(std::nearbyint(EncodeTime(23, 59) * FPixelsPerDay)));
    // Resizes of the viewport lay out the columns again, and the ruler's paint events are drawn
    // here by PaintRuler.
    FScrollBox->viewport()->installEventFilter(this);
    FRuler->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FPanelTop);
    layout->addWidget(FScrollBox, 1);
}

QWidget* TFrameMultyDay::GetGrid() { return FScrollBox; }

// Uses the screen the frame is on, and falls back to the primary screen before the frame has one.
int TFrameMultyDay::SettingPixelsPerDay() const {
    const int screenHeight = (screen() ? screen() : QApplication::primaryScreen())->geometry().height();
    return TTimeScale::PixelsPerDayFor(screenHeight, FData.Settings().ScaleCalendarInHour);
}

void TFrameMultyDay::ScaleChanged() {
    const int pixels = SettingPixelsPerDay();
    // Nothing is done when the scale is unchanged, and a scale of 0 would make the division below
    // undefined.
    if (pixels == FPixelsPerDay || FPixelsPerDay <= 0) return;
    // The time at the top of the view stays there.
    QScrollBar* bar = FScrollBox->verticalScrollBar();
    // The top is kept as a fraction of the day: at 960 pixels per day with the bar at 480, the top
    // is 0.5, which is noon, and at 1440 pixels per day the bar goes to 720.
    const double top = static_cast<double>(bar->value()) / FPixelsPerDay;
    FPixelsPerDay = pixels;
    FDay->setFixedHeight(static_cast<int>(std::nearbyint(EncodeTime(23, 59) * FPixelsPerDay)));
    for (const auto& column : std::as_const(FColumns))
        if (column) column->SetPixelsPerDay(FPixelsPerDay);
    LayOutColumns();
    FRuler->update();
    // This is set last, after the day widget's new height has widened the scroll range enough to
    // take the value.
    bar->setValue(static_cast<int>(std::nearbyint(top * FPixelsPerDay)));
}

TDayColumn* TFrameMultyDay::Column(int index) const { return FColumns[index]; }

QLabel* TFrameMultyDay::HeaderLabel(int index) const { return FLabels[index]; }

void TFrameMultyDay::SetFirstDate(TDateTime date) {
    FFirstDate = DateOf(date);
    Rebuild();
}

void TFrameMultyDay::Rebuild() {
    // The data is asked to extend its series to FFirstDate + FDayCount, the day after the last
    // column, before the columns load their days.
    FData.ExtendSeriesHorizon(FFirstDate + FDayCount);
    // Painting is held off while the columns are torn down and rebuilt, and it resumes before the
    // final update.
    setUpdatesEnabled(false);
    // The lists hold QPointer, so entries whose widgets are already gone are null, and deleting
    // null does nothing.
    for (const auto& column : std::as_const(FColumns)) delete column;
    for (const auto& label : std::as_const(FLabels)) delete label;
    FColumns.clear();
    FLabels.clear();
    // The scroll goes to the top before the new columns are placed; ScrollToWorkingDay sets it
    // again after the layout.
    FScrollBox->verticalScrollBar()->setValue(0);
    const QLocale russian(QLocale::Russian);
    for (int i = 0; i < FDayCount; ++i) {
        auto* column = new TDayColumn(FData, FDay);
        column->setObjectName(QStringLiteral("DayFrame%1").arg(i + 1));
        column->SetCompact(true);
        column->SetPixelsPerDay(FPixelsPerDay);
        column->SetDate(FFirstDate + i);
        column->installEventFilter(this);
        column->show();
        FColumns << column;
        // Each day's label is its date in Russian, as day number and weekday name.
        auto* label = new QLabel(russian.toString(DaysToDate(FFirstDate + i), QStringLiteral("dd dddd")), FPanelTop);
        label->setObjectName(QStringLiteral("Lb%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->show();
        FLabels << label;
    }
    // The ruler spans the whole day widget but stays beneath the columns, which start at
    // FRulerWidth.
    FRuler->lower();
    LayOutColumns();
    ScrollToWorkingDay();
    setUpdatesEnabled(true);
    update();
    // The scroll range follows the layout only once the view has been laid out.
    QMetaObject::invokeMethod(this, &TFrameMultyDay::ScrollToWorkingDay, Qt::QueuedConnection);
}

// Puts the setting DefaultTimeStart, a time on the day scale, at the top: at 960 pixels per day, a
// start of 8:00, a third of a day, sets the bar to 320.
void TFrameMultyDay::ScrollToWorkingDay() {
    FScrollBox->verticalScrollBar()->setValue(
        static_cast<int>(std::nearbyint(FData.Settings().DefaultTimeStart * FPixelsPerDay)));
}

void TFrameMultyDay::showEvent(QShowEvent* event) {
    TFrameCalendarView::showEvent(event);
    // Only the first show lays out and scrolls, once the viewport has its real width; later shows
    // keep the user's scroll position.
    if (!FShown) {
        FShown = true;
        LayOutColumns();
        ScrollToWorkingDay();
    }
}

void TFrameMultyDay::LayOutColumns() {
    // The columns share the viewport width left of the ruler, truncated: a width of 700 with a
    // 40-pixel ruler and three days gives 220 each, at 40, 260 and 480; at 701 the extra pixel
    // stays empty on the right.
    const int width = FScrollBox->viewport()->width();
    FDay->setFixedWidth(width);
    FRuler->setGeometry(0, 0, width, FDay->height());
    FColumnWidth = FDayCount > 0 ? (width - FRulerWidth) / FDayCount : 0;
    for (int i = 0; i < FColumns.size(); ++i) {
        const int left = i * FColumnWidth + FRulerWidth;
        FColumns[i]->setGeometry(left, 0, FColumnWidth, FDay->height());
        // Each column re-lays its boxes for its new width.
        FColumns[i]->ApplyLanes();
        FLabels[i]->setGeometry(left, 0, FColumnWidth, FPanelTop->height());
    }
    // The header covers the whole top panel, so its day separators line up with the column edges
    // below.
    FHeader->setGeometry(0, 0, FPanelTop->width(), FPanelTop->height());
    FNext->move(FPanelTop->width() - FNext->width(), 1);
    // "<" sits above the ruler so that it never hides the first day's name.
    FPrevious->move(std::max(0, (FRulerWidth - FPrevious->width()) / 2), 1);
    // The day labels are created after the buttons, so the buttons are raised to stay on top of
    // them.
    FNext->raise();
    FPrevious->raise();
    FHeader->update();
}

bool TFrameMultyDay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FHeader && event->type() == QEvent::Paint) {
        PaintHeader(FHeader);
        return true;
    }
    if (watched == FRuler && event->type() == QEvent::Paint) {
        PaintRuler(FRuler);
        return true;
    }
    if (watched == FScrollBox->viewport() && event->type() == QEvent::Resize && FDayCount != 0) LayOutColumns();
    // A wheel on any filtered object scrolls by the setting TimeScroll on the day scale: 1/96 of a
    // day at 960 pixels per day moves 10 pixels, down for a delta of 0 or below and up otherwise.
    if (event->type() == QEvent::Wheel) {
        // Compact columns leave the wheel to the view; the multi-day views do not zoom.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int step = static_cast<int>(std::nearbyint(FPixelsPerDay * FData.Settings().TimeScroll));
        QScrollBar* bar = FScrollBox->verticalScrollBar();
        bar->setValue(bar->value() + (wheel->angleDelta().y() <= 0 ? step : -step));
        return true;
    }
    // Pointing at the header, the ruler, the viewport or a column gives the scroll box the focus,
    // so the keys scroll the view.
    if (event->type() == QEvent::Enter) FScrollBox->setFocus();
    return TFrameCalendarView::eventFilter(watched, event);
}

void TFrameMultyDay::PaintHeader(QWidget* header) {
    QPainter painter(header);
    // Draws one separator at the left edge of each column, the first at the ruler's right edge.
    for (int i = 0; i < FDayCount; ++i) {
        const int x = i * FColumnWidth + FRulerWidth;
        painter.drawLine(x, 0, x, header->height());
    }
}

void TFrameMultyDay::PaintRuler(QWidget* ruler) {
    QPainter painter(ruler);
    const int r = FRulerWidth;
    const int textHeight = painter.fontMetrics().ascent();
    // Hour lines run nearly across the ruler, half-hour ticks over its right half and quarter
    // ticks over its right quarter; the loop ends after 23:00 or at the first hour below the
    // ruler's bottom.
    for (int hour = 0;; ++hour) {
        const int y = static_cast<int>(std::nearbyint(FPixelsPerDay * EncodeTime(hour, 0)));
        if (y >= ruler->height() || hour > 23) break;
        painter.drawText(0, y + textHeight, QString::asprintf("%02d:00", hour));
        painter.drawLine(2, y, r - 2, y);
        auto yAt = [&](int minutes) { return static_cast<int>(std::nearbyint(FPixelsPerDay * EncodeTime(hour, minutes))); };
        painter.drawLine(r - r / 2, yAt(30), r - 2, yAt(30));
        painter.drawLine(r - r / 4, yAt(15), r - 2, yAt(15));
        painter.drawLine(r - r / 4, yAt(45), r - 2, yAt(45));
    }
}

void TFrameMultyDay::HandleMessage(int message, long long wParam, long long lParam) {
    // Notices tagged CHANGE_IN_BOX, which TJobBox::SaveFromBox sends after its column has taken
    // the save, are skipped.
    if (message != WM_JOB_CHANGED || lParam == CHANGE_IN_BOX) return;
    // Stops at the first column whose JobChanged returns true.
    for (const auto& column : std::as_const(FColumns))
        if (column && column->JobChanged(static_cast<int>(wParam), static_cast<int>(lParam))) break;
}

void TFrameMultyDay::RefreshToday() {
    // Only the column showing today gets the minute tick.
    const TDateTime today = TClock::Today();
    for (const auto& column : std::as_const(FColumns))
        if (column && column->Date() == today) column->MinuteTick();
}
