/*
 * Opens the task editor, either directly through EditTask or as an editor hook for task records.
 * TTask::Edit takes no window, so EditTask sets the file-wide owner around that call, and
 * TaskEditorHook takes that owner and clears it.
 */
#include "editors/widgets/TaskDialogs.h"

#include <QApplication>
#include <QPointer>

#include "editors/widgets/FormEditTask.h"
#include "model/DmMain.h"
#include "model/Task.h"

namespace {

// TTask::Edit knows no window; EditTask leaves the owner here for the hook to pick up.
QPointer<QWidget> gPendingOwner;

}  // namespace

int EditTask(TdmMain& data, int taskId, QWidget* owner, int parentId, int sourceJobId) {
    TTask task(data, taskId);
    if (taskId != 0) {
        // A load result of 0 counts as not found, and the caller gets 0.
        if (task.Load() == 0) return 0;
    } else {
        task.FIDParentTask = parentId;
        task.SourceJobId = sourceJobId;
    }
    const QPointer<QWidget> saved = gPendingOwner;
    gPendingOwner = owner;
    const int id = task.Edit();
    gPendingOwner = saved;
    return id;
}

TObjectEditor TaskEditorHook(TObjectEditor next) {
    return [next](TCustomObject& object) {
        auto* task = dynamic_cast<TTask*>(&object);
        if (!task) return next ? next(object) : false;
        QWidget* owner = gPendingOwner ? gPendingOwner.data() : QApplication::activeWindow();
        // Clearing it here means a later hook call that does not come through EditTask opens over
        // the active window.
        gPendingOwner = nullptr;
        TFormEditTask dialog(task->Data(), owner);
        dialog.SetEditObject(task);
        return dialog.exec() == QDialog::Accepted;
    };
}
