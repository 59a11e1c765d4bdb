/*
 * Monthly page with two forms: a day of the month every n months, or an ordinal weekday every n
 * months. The base class picks the form by radio button, and FollowHalf makes an edit in either
 * row select that row's radio and report ValuesChanged.
 */
#include "repeat/widgets/FrameMonthly.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "repeat/RussianNames.h"
#include "repeat/widgets/PageHalves.h"

TFrameMonthly::TFrameMonthly(QWidget* parent)
    : TFrameTwoFormPage(pkMonthly, QStringLiteral("повторять"), parent),
      SpinDay(new QSpinBox(this)),
      SpinMonthsDay(new QSpinBox(this)),
      ComboOrdinal(new QComboBox(this)),
      ComboWeekday(new QComboBox(this)),
      SpinMonthsWeekday(new QSpinBox(this)) {
    SpinDay->setRange(1, kMaxDayOfMonth);
    SpinMonthsDay->setRange(1, kMaxMonthlyInterval);
    SpinMonthsWeekday->setRange(1, kMaxMonthlyInterval);
    ComboOrdinal->addItems(WeekdayOrdinalNames());
    ComboWeekday->addItems(LongDayNames());
    auto* layout = new QGridLayout(this);
    AddHalf(layout, 0, {RadioDay, SpinDay, new QLabel(QStringLiteral("числа каждого"), this), SpinMonthsDay,
                        new QLabel(QStringLiteral("месяца"), this)});
    AddHalf(layout, 1, {RadioWeekday, ComboOrdinal, ComboWeekday, new QLabel(QStringLiteral("каждого"), this),
                        SpinMonthsWeekday, new QLabel(QStringLiteral("месяца"), this)});
    layout->setRowStretch(2, 1);
    FollowHalf(this, RadioDay, {SpinDay, SpinMonthsDay});
    FollowHalf(this, RadioWeekday, {ComboOrdinal, ComboWeekday, SpinMonthsWeekday});
}

// The checked radio decides which half is read. The day form gives {day, 0, months}; the weekday
// form gives {ordinal index, weekday 1..7, months}. For example, "посл." Sunday every 2 months
// gives {4, 7, 2}.
TRepeatValues TFrameMonthly::GetValues() const {
    if (RadioDay->isChecked()) return {SpinDay->value(), 0, SpinMonthsDay->value()};
    return {ComboOrdinal->currentIndex(), ComboWeekday->currentIndex() + 1, SpinMonthsWeekday->value()};
}

void TFrameMonthly::FillDayHalf(const TRepeatValues& values) {
    SpinDay->setValue(values.NumDay);
    SpinMonthsDay->setValue(values.NumMonth);
}

void TFrameMonthly::FillWeekdayHalf(const TRepeatValues& values) {
    ComboOrdinal->setCurrentIndex(values.NumDay);
    // dayOfWeek is 1-based while the combo is 0-based: Monday = 1 selects item 0.
    ComboWeekday->setCurrentIndex(values.dayOfWeek - 1);
    SpinMonthsWeekday->setValue(values.NumMonth);
}
