/*
 * A line edit for a time typed as hours and minutes, parsed by ParseTypedTime only when asked.
 * Leaving the field for another widget in the window rewrites valid text into its formatted form
 * and emits Left.
 */
#include "editors/widgets/TypedTimeEdit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

#include "storage/TimeHelpers.h"
#include "storage/TypedTime.h"

TTypedTimeEdit::TTypedTimeEdit(QWidget* parent) : TSelectingLineEdit(parent) {
    // The validator only limits the characters and caps the length at five; whether the time is
    // possible is left to Value.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:., ]{0,5}")), this));
    SetValue(0);
}

void TTypedTimeEdit::SetValue(TDateTime value) { setText(FormatDuration(NormaliseTime(value))); }

TDateTime TTypedTimeEdit::Value(QString& error) const { return ParseTypedTime(text(), error); }

TDateTime TTypedTimeEdit::Value() const {
    QString error;
    return Value(error);
}

void TTypedTimeEdit::focusOutEvent(QFocusEvent* event) {
    TSelectingLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    QString error;
    const TDateTime value = Value(error);
    if (error.isEmpty() && text() != FormatDuration(value)) SetValue(value);
    Q_EMIT Left();
}
