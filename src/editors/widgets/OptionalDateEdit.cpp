#include "editors/widgets/OptionalDateEdit.h"

TOptionalDateEdit::TOptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd.MM.yy"));
    setCalendarPopup(true);
    // The day-count epoch is date 0: the smallest date stands for "empty".
    setMinimumDate(DayCountEpoch());
    setSpecialValueText(QStringLiteral(" "));
    SetValue(0);
}

void TOptionalDateEdit::SetValue(TDateTime date) {
    setDate(date <= 0 ? minimumDate() : DaysToDate(date));
}

TDateTime TOptionalDateEdit::Value() const { return date() <= minimumDate() ? 0 : DateToDays(date()); }

