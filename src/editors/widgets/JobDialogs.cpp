/*
 * Creates a TJob, fills in the fields that each way into the editor needs, and opens it through
 * TJob::Edit. Edit takes no window, so the owner travels through gPendingOwner, which
 * JobEditorHook reads and clears. InstallJobEditor puts the hook in front of the prompt's editor
 * and registers these entry points.
 */
#include "editors/widgets/JobDialogs.h"

#include <QApplication>
#include <QPointer>

#include "editors/widgets/FormEditJob.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "ui/widgets/JobEditorHooks.h"

namespace {

// TJob::Edit knows no window; the entry points leave the owner here for the hook to pick up.
QPointer<QWidget> gPendingOwner;

int EditWithOwner(TJob& job, QWidget* owner) {
    // The previous owner is saved and restored, so a job opened from inside another job's editor
    // gets its own owner and the outer value comes back.
    const QPointer<QWidget> saved = gPendingOwner;
    gPendingOwner = owner;
    const int id = job.Edit();
    gPendingOwner = saved;
    return id;
}

}  // namespace

int NewJobDialog(TdmMain& data, QWidget* owner, int editMode, int baseJobId, TDateTime date, int taskId) {
    TJob job(data);
    // A date of 0 keeps the job's own JobDate; any other value keeps only its day part.
    job.JobDate = date == 0 ? job.JobDate : DateOf(date);
    job.FIDTask = taskId;
    job.BaseJobId = baseJobId;
    job.EditMode = qint8(editMode);
    return EditWithOwner(job, owner);
}

int EditJobDialog(TdmMain& data, int jobId, QWidget* owner, int editMode) {
    TJob job(data, jobId);
    // A job that does not load returns 0 without opening the editor.
    if (job.Load() == 0) return 0;
    job.EditMode = qint8(editMode);
    return EditWithOwner(job, owner);
}

int NewJobWithTimes(TdmMain& data, QWidget* owner, TDateTime spentTime, TDateTime startTime) {
    TJob job(data);
    job.TimePlanStart = startTime;
    job.TimeFactExecution = spentTime;
    return EditWithOwner(job, owner);
}

TObjectEditor JobEditorHook(TObjectEditor next) {
    return [next](TCustomObject& object) {
        auto* job = dynamic_cast<TJob*>(&object);
        // Records that are not jobs go to next; without next, the result is false.
        if (!job) return next ? next(object) : false;
        // The QPointer is null once its window is gone, and then the active window is used.
        QWidget* owner = gPendingOwner ? gPendingOwner.data() : QApplication::activeWindow();
        // Cleared so that a later Edit not started by these entry points does not reuse an old
        // owner.
        gPendingOwner = nullptr;
        TFormEditJob dialog(job->Data(), owner);
        dialog.SetEditObject(job);
        return dialog.exec() == QDialog::Accepted;
    };
}

void InstallJobEditor(TdmMain& data, TObjectEditor& promptEditor) {
    promptEditor = JobEditorHook(promptEditor);
    // data is captured by reference and must outlive the hooks. Planning more opens the editor
    // with no owner, date 0 and no task.
    data.PlanMoreHook = [&data](int baseJobId) { NewJobDialog(data, nullptr, jemPlanMore, baseJobId, 0, 0); };
    TJobEditorHooks& hooks = TJobEditorHooks::Installed();
    hooks.NewJobDialog = [&data](QWidget* owner, int mode, int baseJobId, TDateTime date, int taskId) {
        return NewJobDialog(data, owner, mode, baseJobId, date, taskId);
    };
    hooks.EditJobDialog = [&data](int jobId, QWidget* owner, int mode) { return EditJobDialog(data, jobId, owner, mode); };
    hooks.NewJobWithTimes = [&data](QWidget* owner, TDateTime spent, TDateTime start) {
        return NewJobWithTimes(data, owner, spent, start);
    };
}
