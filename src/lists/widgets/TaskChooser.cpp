/*
 * Builds the task lookup's chooser, a callable that opens the task list over the owner, or over
 * the active window once the owner is destroyed; data is captured by reference and must outlive
 * the callable.
 */
#include "lists/widgets/TaskChooser.h"

#include <QApplication>
#include <QPointer>

#include "lists/widgets/FrameListTasks.h"
#include "lists/widgets/ListWindows.h"

TLookupEdit::TChooser TaskChooser(TdmMain& data, QWidget* owner) {
    QPointer<QWidget> guard(owner);
    return [&data, guard](int currentId, const QString& filter) {
        QWidget* over = guard ? guard.data() : QApplication::activeWindow();
        return ChooseFromList(currentId, FrameFactory<TFrameListTasks>(data), over,
                              filter.isEmpty() ? QString() : filter);
    };
}
