/*
 * A status-bar label that asks for its designed width but may shrink to a few characters. TextArea
 * gives the rectangle inside the margins. Both IsElided and paintEvent measure against it, so the
 * ellipsis and the tool tip always agree.
 */
#include "app/widgets/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

TStatusPanel::TStatusPanel(int designedWidth, QWidget* parent) : QLabel(parent), FDesignedWidth(designedWidth) {}

QSize TStatusPanel::sizeHint() const {
    const QSize text = QLabel::sizeHint();
    // Text 80 pixels wide with a designed width of 120 asks for 120; text 150 wide asks for 150.
    return QSize(std::max(text.width(), FDesignedWidth), text.height());
}

QSize TStatusPanel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    // The floor is "Ww…" plus the contents margins and margin() on both sides, so a layout can
    // squeeze the panel that far.
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("Ww…")) + margins.left() + margins.right() + 2 * margin(),
                 QLabel::minimumSizeHint().height());
}

QRect TStatusPanel::TextArea() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

bool TStatusPanel::IsElided() const { return fontMetrics().horizontalAdvance(text()) > TextArea().width(); }

bool TStatusPanel::event(QEvent* event) {
    // Only elided text gets the full-text tool tip; otherwise QLabel handles the event as usual.
    if (event->type() == QEvent::ToolTip && IsElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void TStatusPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = TextArea();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // QLabel's own painting is bypassed: the style draws the elided text with the label's
    // alignment and enabled state.
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
