#include "editors/widgets/DurationEdit.h"

#include <QKeyEvent>

#include "storage/TimeHelpers.h"

TDurationEdit::TDurationEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99:99"));
    SetDuration(0);
}

void TDurationEdit::SetDuration(TDateTime duration) { setText(FormatDuration(NormaliseTime(duration))); }

TDateTime TDurationEdit::Duration(QString& error) const {
    error.clear();
    QString typed = text();
    typed.remove(QLatin1Char(' '));
    if (typed == QLatin1String(":")) return 0;
    const TDateTime duration = ParseDuration(typed, error);
    if (error.isEmpty() && duration >= 1) {
        error = QStringLiteral("в часах должно быть указано не более 23 часов");
        return 0;
    }
    return duration;
}

bool TDurationEdit::IsZero() const {
    QString error;
    return Duration(error) == 0 && error.isEmpty();
}

void TDurationEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        SetDuration(0);
        Q_EMIT textEdited(text());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDurationEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) Q_EMIT Left();
}
