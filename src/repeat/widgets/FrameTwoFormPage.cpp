/*
 * Shared base of the monthly and yearly pages. A dayOfWeek of zero or less selects the
 * day-of-month half and a positive one selects the weekday half; only the selected half is filled
 * from the values.
 */
#include "repeat/widgets/FrameTwoFormPage.h"

#include <QRadioButton>

TFrameTwoFormPage::TFrameTwoFormPage(TPeriodicityKind kind, const QString& dayCaption, QWidget* parent)
    : TFrameRepeatPage(parent),
      RadioDay(new QRadioButton(dayCaption, this)),
      RadioWeekday(new QRadioButton(QStringLiteral("в"), this)),
      FKind(kind) {}

void TFrameTwoFormPage::SetValues(const TRepeatValues& values) {
    if (values.dayOfWeek <= 0) {
        FillDayHalf(values);
        RadioDay->setChecked(true);
    } else {
        FillWeekdayHalf(values);
        RadioWeekday->setChecked(true);
    }
}

void TFrameTwoFormPage::InitFromDate(TDateTime x) {
    FillWeekdayHalf(PresetValues(FKind, true, x));
    FillDayHalf(PresetValues(FKind, false, x));
    RadioDay->setChecked(true);
}
