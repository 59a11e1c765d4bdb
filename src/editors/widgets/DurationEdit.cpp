/*
 * Lets a plain Del clear the duration to 00:00, and counts only valid text as zero.
 */
#include "editors/widgets/DurationEdit.h"

#include <QKeyEvent>

bool TDurationEdit::IsZero() const {
    QString error;
    return Duration(error) == 0 && error.isEmpty();
}

void TDurationEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        SetDuration(0);
        // Reported as an edit, as typing would be.
        Q_EMIT textEdited(text());
        return;
    }
    TTypedTimeEdit::keyPressEvent(event);
}
