/*
 * Paints a job box with QPainter, back to front: a translucent shadow, the pale body and its
 * frame, the start square and check at the top left, the red spent and green planned bars at the
 * right, the series and reminder marks, and last the caption lines that TJobBoxTextFit lays out.
 * Everything is read through the box's getters, so painting changes no box state. The helpers wrap
 * their pen, brush, opacity and hint changes in save and restore, so later steps start from the
 * painter as Paint left it.
 */
#include "calendar/widgets/JobBoxPainter.h"

#include <QLinearGradient>
#include <QPainter>

#include "calendar/widgets/JobBox.h"

namespace {

const QColor kInfoBack(255, 255, 225);
const QColor kGray(128, 128, 128);
const QColor kGreen(0, 128, 0);

} // namespace

void TJobBoxPainter::Paint(QPainter& painter, const TJobBox& box) {
    const int w = box.width();
    const int h = box.height();
    PaintShadow(painter, w, h);

    // The body stops 3 pixels short of the right and bottom edges, and the shadow fills that
    // strip.
    const QRect body(0, 0, w - 3, h - 3);
    painter.fillRect(body, kInfoBack);
    painter.setPen(QPen(kGray, 1, box.Highlighted() ? Qt::DotLine : Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // A rectangle drawn with a 1-pixel pen reaches one pixel further right and down, so the shrink
    // keeps the frame on the body's own border.
    painter.drawRect(body.adjusted(0, 0, -1, -1));

    const QColor square = box.StartState() == TJobBox::FirmStart
        ? QColor(Qt::black)
        : (box.StartState() == TJobBox::ApproximateStart ? kGray : QColor(Qt::white));
    // A QRect made from two points includes both, so the square covers rows and columns 2 through
    // 9.
    painter.fillRect(QRect(QPoint(2, 2), QPoint(9, 9)), square);
    painter.setPen(kGray);
    painter.drawRect(QRect(QPoint(2, 2), QPoint(9, 9)).adjusted(0, 0, -1, -1));
    if (box.CompletedMark()) PaintCheck(painter);

    // Each bar starts at row 1 and is as tall as its pixel count, cut at the body's last row. With
    // h 60, 20 fact pixels fill rows 1 to 20, 100 fill rows 1 to 56, and 0 gives an empty
    // rectangle.
    painter.fillRect(QRect(QPoint(w - 9, 1), QPoint(w - 5, std::min(1 + box.FactPixels(), h - 3) - 1)), Qt::red);
    painter.fillRect(QRect(QPoint(w - 14, 1), QPoint(w - 10, std::min(1 + box.PlanPixels(), h - 3) - 1)), kGreen);

    const TJob& job = box.Job();
    if (job.FidPeriodicity > 0) PaintSeriesMark(painter, w - 25, h - 14, job.Modified > 0);
    if (job.RemindFor > 0) PaintReminderMark(painter, w - 25, -1);

    painter.setPen(box.palette().color(QPalette::WindowText));
    const TJobBoxTextFit text = TextOf(box);
    painter.setFont(text.Font);
    for (int i = 0; i < text.Lines.size(); ++i)
        painter.drawText(QPoint(text.Area.left(), text.Area.top() + i * text.LineSpacing + text.Ascent), text.Lines[i]);
}

TJobBoxTextFit TJobBoxPainter::TextOf(const TJobBox& box) {
    return TJobBoxTextFit::Of(box.Caption(), box.font(), box.width(), box.height());
}

void TJobBoxPainter::PaintShadow(QPainter& painter, int width, int height) {
    painter.save();
    painter.setOpacity(100.0 / 255.0);
    QLinearGradient right(width - 4, 0, width, 0);
    right.setColorAt(0, Qt::black);
    right.setColorAt(1, Qt::white);
    painter.fillRect(QRect(QPoint(width - 4, 3), QPoint(width - 1, height - 2)), right);
    QLinearGradient bottom(0, height - 4, 0, height);
    bottom.setColorAt(0, Qt::black);
    bottom.setColorAt(1, Qt::white);
    painter.fillRect(QRect(QPoint(3, height - 4), QPoint(width - 2, height - 1)), bottom);
    painter.restore();
}

void TJobBoxPainter::PaintCheck(QPainter& painter) {
    const QPoint tick[] = {{3, 17}, {5, 19}, {9, 14}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kGray, 2));
    painter.translate(1, 1);
    // The gray copy, one pixel right and down, lies under the black tick as its shadow.
    painter.drawPolyline(tick, 3);
    painter.translate(-1, -1);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolyline(tick, 3);
    painter.restore();
}

void TJobBoxPainter::PaintSeriesMark(QPainter& painter, int x, int y, bool modified) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(modified ? QColor(200, 100, 0) : QColor(0, 0, 160), 1.5));
    // Angles are in sixteenths of a degree, so the arc runs 300 degrees from 60, and the two lines
    // draw a corner beside the gap it leaves.
    painter.drawArc(QRectF(x + 1, y + 1, 8, 8), 60 * 16, 300 * 16);
    painter.drawLine(QPointF(x + 8, y + 1), QPointF(x + 8, y + 4));
    painter.drawLine(QPointF(x + 8, y + 4), QPointF(x + 5, y + 4));
    painter.restore();
}

void TJobBoxPainter::PaintReminderMark(QPainter& painter, int x, int y) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 0, 0), 1));
    painter.setBrush(QColor(255, 230, 120));
    // A circle with two hands from its centre, one up and one right; the y of -1 that Paint passes
    // puts its top at row 0.
    painter.drawEllipse(QRectF(x + 1, y + 1, 8, 8));
    painter.drawLine(QPointF(x + 5, y + 5), QPointF(x + 5, y + 2.5));
    painter.drawLine(QPointF(x + 5, y + 5), QPointF(x + 7, y + 5));
    painter.restore();
}
