#include "editors/widgets/OptionalDateEdit.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QSignalBlocker>

#include "storage/Clock.h"

TOptionalDateEdit::TOptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd.MM.yy"));
    setCalendarPopup(true);
    // The day-count epoch is date 0: the smallest date stands for "empty".
    setMinimumDate(DayCountEpoch());
    setSpecialValueText(QStringLiteral(" "));
    SetValue(0);
    calendarWidget()->installEventFilter(this);
}

void TOptionalDateEdit::SetValue(TDateTime date) {
    setDate(date <= 0 ? minimumDate() : DaysToDate(date));
}

TDateTime TOptionalDateEdit::Value() const { return date() <= minimumDate() ? 0 : DateToDays(date()); }

bool TOptionalDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // The pop-up is handed the field's date as it opens; an empty field would show December 1899.
    // Today is only shown and marked there: the field stays empty until a day is picked.
    if (event->type() == QEvent::Show && watched == calendarWidget() && Value() == 0) {
        const QSignalBlocker blocker(calendarWidget());
        calendarWidget()->setSelectedDate(DaysToDate(TClock::Today()));
    }
    return QDateEdit::eventFilter(watched, event);
}
