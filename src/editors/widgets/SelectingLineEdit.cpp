#include "editors/widgets/SelectingLineEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>

void TSelectingLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Back from a message box or a pop-up the line stays as the user left it.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    // The press that brought the focus comes next and would put the cursor where it landed.
    if (event->reason() == Qt::MouseFocusReason) FSelectOnPress = true;
    else selectAll();
}

void TSelectingLineEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (!FSelectOnPress) return;
    FSelectOnPress = false;
    if (event->button() == Qt::LeftButton) selectAll();
}
