#include "ui/widgets/WindowTitleWidth.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

int WindowTitleWidth(const QWidget* window) {
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Icon, minimise, maximise and close: each about a line high with its padding, and the edges.
    const int buttons = 4 * (metrics.height() + 8);
    const int edges = 24;
    return metrics.horizontalAdvance(window->windowTitle()) + buttons + edges;
}

void KeepTitleWhole(QWidget* window) { window->setMinimumWidth(std::max(window->minimumWidth(), WindowTitleWidth(window))); }
