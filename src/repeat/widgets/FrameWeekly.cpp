/*
 * Weekly page with a spin box for the interval in weeks and seven weekday check boxes. The ticked
 * boxes are packed into one bit set through WeekdayBit. Each box and the spin box report their
 * changes as ValuesChanged.
 */
#include "repeat/widgets/FrameWeekly.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "repeat/RussianNames.h"

TFrameWeekly::TFrameWeekly(QWidget* parent) : TFrameRepeatPage(parent), SpinWeeks(new QSpinBox(this)) {
    SpinWeeks->setRange(1, kMaxWeeklyInterval);
    auto* layout = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("повторять каждую"), this));
    top->addWidget(SpinWeeks);
    top->addWidget(new QLabel(QStringLiteral("неделю в следующие дни:"), this));
    top->addStretch(1);
    layout->addLayout(top, 0, 0, 1, 4);
    for (int d = 1; d <= 7; ++d) {
        FDays[d - 1] = new QCheckBox(LongDayName(d), this);
        // Days 1 to 4 go on grid row 1 in columns 0 to 3, and days 5 to 7 on row 2 in columns 0 to
        // 2. For example, Friday (5) lands at row 1 + 4/4 = 2, column 4 % 4 = 0.
        layout->addWidget(FDays[d - 1], 1 + (d - 1) / 4, (d - 1) % 4);
        connect(FDays[d - 1], &QCheckBox::toggled, this, &TFrameRepeatPage::ValuesChanged);
    }
    connect(SpinWeeks, &QSpinBox::valueChanged, this, &TFrameRepeatPage::ValuesChanged);
}

TRepeatValues TFrameWeekly::GetValues() const {
    qint32 bits = 0;
    for (int d = 1; d <= 7; ++d)
        if (DayBox(d)->isChecked()) bits |= WeekdayBit(d);
    return {SpinWeeks->value(), bits, 0};
}

void TFrameWeekly::TickDays(qint32 bits) {
    for (int d = 1; d <= 7; ++d) DayBox(d)->setChecked(bits & WeekdayBit(d));
}

void TFrameWeekly::SetValues(const TRepeatValues& values) {
    SpinWeeks->setValue(values.NumDay);
    TickDays(values.dayOfWeek);
}

// Only the preset weekday bits are applied; the week interval keeps its current value.
void TFrameWeekly::InitFromDate(TDateTime x) { TickDays(PresetValues(pkWeekly, false, x).dayOfWeek); }
