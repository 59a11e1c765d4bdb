/*
 * Deletes a task in one transaction after checking that it exists and that no job or subtask
 * refers to it. A database error is shown through the prompt and reported as Failed.
 */
#include "lists/TaskDelete.h"

#include "model/DmMain.h"
#include "model/Task.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

TTaskDeleteResult DeleteUnusedTask(TdmMain& data, int taskId) {
    try {
        TTransactionScope transaction(data);
        TTask task(data, taskId);
        // An id of zero or below is treated as missing without relying on the load.
        if (taskId <= 0 || task.Load() == 0) return TTaskDeleteResult::Missing;
        if (data.TaskHasJobs(taskId)) return TTaskDeleteResult::HasJobs;
        if (data.TaskHasChildren(taskId)) return TTaskDeleteResult::HasSubtasks;
        data.DeleteTask(task);
        // The delete tells its own failure and returns nothing either way: the row says what happened.
        if (data.SelectValue(QStringLiteral("select count(*) from Task where IDTask=?"), {taskId}).toInt() != 0)
            return TTaskDeleteResult::Failed;
        // Commit is reached only once the row is confirmed gone; each earlier return ends the
        // scope without it.
        transaction.Commit();
        return TTaskDeleteResult::Deleted;
    } catch (const EDatabaseError& error) {
        data.Prompt().Error(error.Message());
        return TTaskDeleteResult::Failed;
    }
}
