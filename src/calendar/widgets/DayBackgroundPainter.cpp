/*
 * Paints the background of a day column, using day pixels as y. First it fills the body right of
 * the ruler: window colour above NowPixel and green below it. Then, for each hour that touches the
 * dirty rows, it draws the hour label and ruler ticks (when not compact) and the full-width hour,
 * half-hour and quarter lines.
 */
#include "calendar/widgets/DayBackgroundPainter.h"

#include <QPainter>
#include <QPalette>

#include "storage/DayCount.h"

namespace {

const QColor kMoneyGreen(192, 220, 192);
const QColor kMedGray(160, 160, 164);
const QColor kSilver(192, 192, 192);
const QColor kGrayText(109, 109, 109);

} // namespace

void TDayBackgroundPainter::Paint(QPainter& painter, const QPalette& palette, const TParams& params,
                                  const QRect& dirty) {
    const int ppd = params.Scale.PixelsPerDay();
    const int w = params.Width;
    const int r = params.RulerWidth;
    const int h = ppd;
    const int p = params.NowPixel;
    const QColor window = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);

    // A two-pixel green mark on the ruler at the present moment; there is none when NowPixel is 0,
    // as it is for future dates.
    if (p > 0) painter.fillRect(QRect(0, p, r, 2), kMoneyGreen);
    painter.fillRect(QRect(r, 0, w - r, p), window);
    painter.fillRect(QRect(r, p, w - r, h - p), kMoneyGreen);
    painter.setPen(text);
    painter.drawLine(r, 0, r, h);
    // With a zero or negative scale the hour loop is skipped, and only the fills and the ruler
    // edge above remain.
    if (ppd <= 0) return;

    const auto at = [&params](TDateTime t) { return params.Scale.TimeToPixels(t); };
    // The quarter offsets inside an hour are worked out once and added to each hour's top.
    const int y15 = at(EncodeTime(0, 15));
    const int y30 = at(EncodeTime(0, 30));
    const int y45 = at(EncodeTime(0, 45));
    for (int hour = 0; hour < 24; ++hour) {
        const int y = at(hour * kOneHour);
        if (y >= h) break;
        // Hours whose band misses the dirty rows are skipped. For example, at 60 pixels an hour
        // with dirty rows 500..700, hour 7 (420..480) and hour 12 (720) are skipped, so only hours
        // 8 to 11 are drawn.
        if (y + at(kOneHour) < dirty.top() || y > dirty.bottom()) continue;
        if (!params.Compact) {
            painter.setPen(text);
            painter.drawText(QRect(0, y, r, painter.fontMetrics().height()), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
            painter.drawLine(2, y, r - 2, y);
            painter.setPen(kMedGray);
            painter.drawLine(r - r / 2, y + y30, r - 2, y + y30);
            painter.drawLine(r - r / 4, y + y15, r - 2, y + y15);
            painter.drawLine(r - r / 4, y + y45, r - 2, y + y45);
        }
        painter.setPen(QPen(kMedGray, 1, Qt::DashDotDotLine));
        painter.drawLine(r, y + y30, w, y + y30);
        painter.setPen(QPen(kGrayText, 1, Qt::DotLine));
        painter.drawLine(r, y + y15, w, y + y15);
        painter.setPen(QPen(kSilver, 1, Qt::DotLine));
        painter.drawLine(r, y + y45, w, y + y45);
        painter.setPen(QPen(text, 1, Qt::SolidLine));
        painter.drawLine(r, y, w, y);
    }
}
