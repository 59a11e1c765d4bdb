/*
 * Works out which lines of a caption a job box can show, and where. Of shrinks the font a pixel at
 * a time until one line fits inside the frame or 8 pixels is reached, then chooses the text area
 * and wraps each paragraph with QTextLayout. It drops trailing blank lines and elides every line
 * to the width; when there are more lines than room, the overflow is joined into the last line
 * before eliding.
 */
#include "calendar/widgets/JobBoxTextFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Text left of the square's column and right of the bars; rows inside the frame are 1 .. height - 5.
constexpr int kLeft = 10;
constexpr int kRightMargin = 15;
constexpr int kSmallestPixelSize = 8;
constexpr int kTopMargin = 5;
constexpr int kBottomMargin = 5;

// The paragraph broken into lines of at most the width, long words broken where they must.
QStringList WrapParagraph(const QString& paragraph, const QFont& font, int width) {
    QStringList lines;
    // An empty paragraph still gives one empty line, so a blank line between paragraphs keeps its
    // row.
    if (paragraph.isEmpty()) return {QString()};
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

TJobBoxTextFit TJobBoxTextFit::Of(const QString& caption, const QFont& font, int boxWidth, int boxHeight) {
    TJobBoxTextFit fit;
    fit.Font = font;
    const int innerHeight = boxHeight - 5;
    // The smaller size is set only after the check fails, so a font that already fits stays as it
    // is. For example, a box height of 18 leaves 13 rows, and a font 16 pixels high shrinks until
    // it is at most 13 high or size 8 has been tried.
    for (int size = QFontInfo(font).pixelSize() - 1;
         QFontMetrics(fit.Font).height() > innerHeight && size >= kSmallestPixelSize; --size)
        fit.Font.setPixelSize(size);
    const QFontMetrics metrics(fit.Font);
    fit.LineSpacing = metrics.lineSpacing();
    fit.Ascent = metrics.ascent();
    const int width = boxWidth - kLeft - kRightMargin;
    const int lineHeight = metrics.height();
    // Lines stay empty, so nothing is drawn.
    if (width <= 0 || innerHeight < lineHeight) return fit;
    // With a box height of 20 and a line height of 12, the 5-pixel margins leave 10 rows, which is
    // too few. The line is then centred with its top at 1 + (15 - 12) / 2 = 2.
    if (boxHeight - kTopMargin - kBottomMargin >= lineHeight)
        fit.Area = QRect(kLeft, kTopMargin, width, boxHeight - kTopMargin - kBottomMargin);
    else
        fit.Area = QRect(kLeft, 1 + (innerHeight - lineHeight) / 2, width, lineHeight);
    // For example, an area height of 50, a line height of 15 and a spacing of 16 give 1 + 35 / 16
    // = 3 lines.
    const int maxLines = 1 + (fit.Area.height() - lineHeight) / std::max(1, fit.LineSpacing);

    QStringList wrapped;
    const QStringList paragraphs = caption.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) wrapped << WrapParagraph(paragraph, fit.Font, width);
    while (!wrapped.isEmpty() && wrapped.last().isEmpty()) wrapped.removeLast();
    if (wrapped.size() <= maxLines) {
        for (const QString& line : std::as_const(wrapped)) fit.Lines << metrics.elidedText(line, Qt::ElideRight, width);
        return fit;
    }
    fit.Lines = wrapped.mid(0, maxLines - 1);
    // What does not fit runs on in the last line, cut with an ellipsis.
    const QString rest = wrapped.mid(maxLines - 1).join(QLatin1Char(' ')).simplified();
    for (QString& line : fit.Lines) line = metrics.elidedText(line, Qt::ElideRight, width);
    fit.Lines << metrics.elidedText(rest, Qt::ElideRight, width);
    return fit;
}
