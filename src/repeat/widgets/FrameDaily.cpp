/*
 * Page for the daily rule. A single spin box holds the interval in days, and each change to it is
 * passed on as the page's ValuesChanged.
 */
#include "repeat/widgets/FrameDaily.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

TFrameDaily::TFrameDaily(QWidget* parent) : TFrameRepeatPage(parent), SpinDays(new QSpinBox(this)) {
    SpinDays->setRange(1, kMaxDailyInterval);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Каждый"), this));
    layout->addWidget(SpinDays);
    layout->addWidget(new QLabel(QStringLiteral("день"), this));
    layout->addStretch(1);
    connect(SpinDays, &QSpinBox::valueChanged, this, &TFrameRepeatPage::ValuesChanged);
}

// Only NumDay carries the interval; the weekday and month fields are 0.
TRepeatValues TFrameDaily::GetValues() const { return {SpinDays->value(), 0, 0}; }

void TFrameDaily::SetValues(const TRepeatValues& values) { SpinDays->setValue(values.NumDay); }

// Takes only NumDay from the daily preset for the date.
void TFrameDaily::InitFromDate(TDateTime x) { SpinDays->setValue(PresetValues(pkDaily, false, x).NumDay); }
