/*
 * Yearly page with two forms: a day and a month, or an ordinal weekday of a month. The month is
 * stored in NumMonth as a combo index from 0 to 11, a position in GenitiveMonthNames rather than
 * an interval. Each row's controls select that row's radio through FollowHalf.
 */
#include "repeat/widgets/FrameYearly.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "repeat/RussianNames.h"
#include "repeat/widgets/PageHalves.h"

TFrameYearly::TFrameYearly(QWidget* parent)
    : TFrameTwoFormPage(pkYearly, QStringLiteral("каждого"), parent),
      SpinDay(new QSpinBox(this)),
      ComboMonthDay(new QComboBox(this)),
      ComboOrdinal(new QComboBox(this)),
      ComboWeekday(new QComboBox(this)),
      ComboMonthWeekday(new QComboBox(this)) {
    SpinDay->setRange(1, kMaxDayOfMonth);
    // Both halves put the month after a number: "каждого 13 декабря", "в 2 вторник марта месяца".
    ComboMonthDay->addItems(GenitiveMonthNames());
    ComboMonthWeekday->addItems(GenitiveMonthNames());
    ComboOrdinal->addItems(WeekdayOrdinalNames());
    ComboWeekday->addItems(LongDayNames());
    auto* layout = new QGridLayout(this);
    AddHalf(layout, 0, {RadioDay, SpinDay, ComboMonthDay});
    AddHalf(layout, 1, {RadioWeekday, ComboOrdinal, ComboWeekday, ComboMonthWeekday,
                        new QLabel(QStringLiteral("месяца"), this)});
    layout->setRowStretch(2, 1);
    FollowHalf(this, RadioDay, {SpinDay, ComboMonthDay});
    FollowHalf(this, RadioWeekday, {ComboOrdinal, ComboWeekday, ComboMonthWeekday});
}

TRepeatValues TFrameYearly::GetValues() const {
    // The day form gives {day, 0, month index} and the weekday form gives {ordinal index, weekday
    // 1..7, month index}. For example, day 13 with the twelfth month picked gives {13, 0, 11}.
    if (RadioDay->isChecked()) return {SpinDay->value(), 0, ComboMonthDay->currentIndex()};
    return {ComboOrdinal->currentIndex(), ComboWeekday->currentIndex() + 1, ComboMonthWeekday->currentIndex()};
}

void TFrameYearly::FillDayHalf(const TRepeatValues& values) {
    SpinDay->setValue(values.NumDay);
    ComboMonthDay->setCurrentIndex(values.NumMonth);
}

void TFrameYearly::FillWeekdayHalf(const TRepeatValues& values) {
    ComboOrdinal->setCurrentIndex(values.NumDay);
    // Maps a 1-based weekday onto 0-based combo items, as the monthly page does.
    ComboWeekday->setCurrentIndex(values.dayOfWeek - 1);
    ComboMonthWeekday->setCurrentIndex(values.NumMonth);
}
