/*
 * Builds the program's date field with one fixed set of options, owned by the given parent.
 */
#include "ui/widgets/DatePicker.h"

#include <QDateEdit>

QDateEdit* NewDatePicker(QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setKeyboardTracking(false);
    return picker;
}
