/*
 * Shows its text in dark red while the start picker's date lies after the end picker's, and hides
 * it otherwise. It follows every date change, and the first Follow sets the state for the dates
 * the pickers already hold.
 */
#include "reports/widgets/PeriodWarning.h"

#include <QDateEdit>

TPeriodWarning::TPeriodWarning(QDateEdit* start, QDateEdit* end, QWidget* parent)
    : QLabel(Text(), parent), FStart(start), FEnd(end) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    setPalette(colours);
    connect(FStart, &QDateEdit::dateChanged, this, &TPeriodWarning::Follow);
    connect(FEnd, &QDateEdit::dateChanged, this, &TPeriodWarning::Follow);
    Follow();
}

QString TPeriodWarning::Text() { return QStringLiteral("Начало периода позже его конца."); }

bool TPeriodWarning::Reversed() const { return FStart->date() > FEnd->date(); }

void TPeriodWarning::Follow() { setVisible(Reversed()); }
