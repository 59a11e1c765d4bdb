/*
 * Paints a footer row under a tree view, with one bold text per shown column, each placed under
 * its header section. The text and alignment for each logical column come from the two callbacks
 * given at construction; columns with empty text get neither a text nor a separator line.
 * Resizing, moving or re-laying out sections and scrolling sideways all repaint the footer, so it
 * stays lined up with the header.
 */
#include "lists/widgets/GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

TGridFooter::TGridFooter(QTreeView* view, std::function<QString(int)> text, std::function<int(int)> alignment,
                         QWidget* parent)
    : QWidget(parent), FView(view), FText(std::move(text)), FAlignment(std::move(alignment)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView* header = view->header();
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

// The width is only nominal; the height is one line of text plus 8 pixels of padding.
QSize TGridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

void TGridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().mid().color());
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(palette().buttonText().color());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QHeaderView* header = FView->header();
    // Section positions are relative to the viewport, so the viewport's distance from the footer's
    // left edge (the view's frame and margins) is added to each one.
    const int offset = FView->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    // Walking visual positions keeps the texts in the order of moved columns.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column)) continue;
        const QString text = FText(column);
        if (text.isEmpty()) continue;
        // Example: a section at 0 that is 100 wide gives a text rectangle from x 3 to 96, and the
        // separator at 99 falls on the section's last pixel.
        const QRect cell(offset + header->sectionViewportPosition(column) + 3, 1, header->sectionSize(column) - 6,
                         height() - 1);
        painter.drawLine(cell.right() + 3, 1, cell.right() + 3, height());
        painter.drawText(cell, FAlignment(column) | Qt::AlignVCenter, text);
    }
}
