/*
 * Chains the task hook into the prompt's editor and registers EditTask. The installed function
 * keeps a reference to data, which must outlive it.
 */
#include "editors/widgets/TaskEditorSetup.h"

#include "ui/widgets/JobEditorHooks.h"
#include "editors/widgets/TaskDialogs.h"

void InstallTaskEditor(TdmMain& data, TObjectEditor& promptEditor) {
    promptEditor = TaskEditorHook(promptEditor);
    TJobEditorHooks::Installed().EditTask = [&data](QWidget* owner, int taskId, int parentId, int jobId) {
        return EditTask(data, taskId, owner, parentId, jobId);
    };
}
