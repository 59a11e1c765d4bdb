#include <QSet>
#include <cmath>

#include "model/DmMain.h"
#include "model/Task.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

namespace {

const char* const kInheritedColumns[] = {"TaskPriority", "FIDPerson", "FIDCustomer", "FIDProject"};

void CopyInherited(const TMyQuery& from, TMyQuery& to) {
    for (const char* column : kInheritedColumns)
        to.SetValue(QLatin1String(column), from.Field(QLatin1String(column)));
}

// The task's row, or nothing when there is not exactly one.
TQueryPtr OpenOneTask(TdmMain& data, int taskId) {
    auto task = data.OpenTasks(QString::number(taskId));
    if (task->RecordCount() != 1) return nullptr;
    return task;
}

TQueryPtr OpenChildren(TdmMain& data, int taskId) {
    auto children = data.OpenSQL(QStringLiteral("select * from Task where FIDParentTask=?"), {taskId});
    children->BeforePost = TdmMain::TaskBeforePost;
    return children;
}

// Whole percent, halves to the even neighbour. The quotient is first cut to nine decimals so that
// 12.4999999999 coming out of the division still counts as the half it stands for.
int RoundPercent(double weighted, double effort) {
    if (effort == 0) return 0;
    const double percent = std::round(weighted / effort * 100 * 1e9) / 1e9;
    return static_cast<int>(std::nearbyint(percent));
}

void PropagateFrom(TdmMain& data, int taskId, QSet<int>& visited) {
    // A base that already holds a loop in its tree would otherwise never let this end.
    if (visited.contains(taskId)) return;
    visited.insert(taskId);
    auto task = OpenOneTask(data, taskId);
    if (!task) return;
    auto children = OpenChildren(data, taskId);
    for (; !children->Eof(); children->Next()) {
        children->Edit();
        CopyInherited(*task, *children);
        children->Post();
        const int child = children->AsInteger(QStringLiteral("IDTask"));
        PropagateFrom(data, child, visited);
        data.TaskChanged(child);
    }
}

// Recomputes one parent from its children; returns the parent's own parent, 0 at the root.
int RollUpOne(TdmMain& data, int taskId) {
    auto task = OpenOneTask(data, taskId);
    if (!task) return 0;
    auto children = OpenChildren(data, taskId);
    if (!children->IsEmpty()) {
        task->Edit();
        double effort = 0, weighted = 0, lastDone = 0;
        bool allDone = true;
        for (; !children->Eof(); children->Next()) {
            const double childDeadline = children->AsFloat(QStringLiteral("DatePlanCompletion"));
            const double deadline = task->AsFloat(QStringLiteral("DatePlanCompletion"));
            // A parent without a deadline stays without one.
            if (deadline != 0 && deadline < childDeadline)
                task->SetValue(QStringLiteral("DatePlanCompletion"), childDeadline);

            const double done = children->AsFloat(QStringLiteral("DateFactCompletion"));
            lastDone = std::max(lastDone, done);
            allDone = allDone && done > 0;

            // A child without the date counts as the earliest, so it clears the parent's.
            for (const char* column : {"DatePlanStart", "DateFactStart"}) {
                const double childStart = children->AsFloat(QLatin1String(column));
                if (task->AsFloat(QLatin1String(column)) > childStart)
                    task->SetValue(QLatin1String(column), childStart);
            }

            const double childEffort = children->AsFloat(QStringLiteral("Laboriousness"));
            weighted += children->AsFloat(QStringLiteral("Percent")) * childEffort / 100;
            effort += childEffort;
        }
        task->SetValue(QStringLiteral("Laboriousness"), effort);
        if (allDone) {
            task->SetValue(QStringLiteral("DateFactCompletion"), lastDone);
            task->SetValue(QStringLiteral("Percent"), 100);
        } else {
            task->SetValue(QStringLiteral("DateFactCompletion"), QVariant());
            task->SetValue(QStringLiteral("Percent"), RoundPercent(weighted, effort));
        }
        task->Post();
    }
    return task->AsInteger(QStringLiteral("FIDParentTask"));
}

}  // namespace

int TdmMain::MoveTask(int taskId, int parentId, int oldParentId) {
    if (taskId <= 0) return 0;
    auto task = OpenOneTask(*this, taskId);
    if (!task) return 0;

    // Under itself or under one of its own subtasks the task would become its own ancestor and the
    // roll-ups would climb for ever.
    QSet<int> seen;
    for (int ancestor = parentId; ancestor > 0 && !seen.contains(ancestor);) {
        if (ancestor == taskId)
            throw EDatabaseError(QStringLiteral("Задачу «%1» нельзя переместить в неё саму или в её подзадачу.")
                                     .arg(task->AsString(QStringLiteral("NameTask"))));
        seen.insert(ancestor);
        ancestor = SelectValue(QStringLiteral("select FIDParentTask from Task where IDTask=?"), {ancestor}).toInt();
    }

    TTransactionScope transaction(*this);
    task->Edit();
    task->SetValue(QStringLiteral("FIDParentTask"), parentId > 0 ? QVariant(parentId) : QVariant());
    task->Post();
    InheritTaskAttributes(taskId, parentId);
    PropagateTaskAttributes(taskId);
    // Jobs hang on leaf tasks only: those of the new parent move down to the task.
    if (parentId > 0) ExecSQL(QStringLiteral("update Job set FIDTask=? where FIDTask=?"), {taskId, parentId});
    TaskChanged(taskId);
    CheckTaskCompletionById(taskId);
    RollUpTask(parentId);
    RollUpTask(oldParentId);
    transaction.Commit();
    return 0;
}

int TdmMain::InheritTaskAttributes(int taskId, int parentId) {
    auto task = OpenOneTask(*this, taskId);
    auto parent = OpenOneTask(*this, parentId);
    if (!task || !parent) return 0;
    task->Edit();
    CopyInherited(*parent, *task);
    task->Post();
    return 0;
}

int TdmMain::PropagateTaskAttributes(int taskId) {
    QSet<int> visited;
    PropagateFrom(*this, taskId, visited);
    return 0;
}

int TdmMain::RollUpTask(int taskId) {
    // Climbs to the root; the set stops the climb on a loop already present in the base.
    QSet<int> visited;
    for (int task = taskId; task > 0 && !visited.contains(task);) {
        visited.insert(task);
        task = RollUpOne(*this, task);
    }
    return 0;
}

int TdmMain::CheckTaskCompletion(TTask& task) {
    if (task.ID == 0) return 0;
    auto jobs = OpenSQL(QStringLiteral("select * from Job where FIDTask=?"), {task.ID});
    double first = 0, lastDone = 0;
    bool allDone = !jobs->IsEmpty();
    for (; !jobs->Eof(); jobs->Next()) {
        const double date = jobs->AsFloat(QStringLiteral("JobDate"));
        const bool completed = jobs->AsBoolean(QStringLiteral("Completed"));
        if (date > 0 && (first == 0 || date < first)) first = date;
        allDone = allDone && completed;
        if (completed && date > lastDone) lastDone = date;
    }
    jobs.reset();

    int changed = 0;
    if (allDone && task.DateFactCompletion == 0) {
        if (Prompt().Confirm(QStringLiteral("Пометить задачу ") + task.NameTask + QStringLiteral(" завершенной?"))) {
            task.Percent = 100;
            task.DateFactCompletion = lastDone;
            changed = task.ID;
        }
    } else if (allDone) {
        task.Percent = 100;
        task.DateFactCompletion = lastDone;
        changed = task.ID;
    } else if (task.DateFactCompletion != 0) {
        task.Percent = 0;
        task.DateFactCompletion = 0;
        changed = task.ID;
    }
    if (task.DateFactStart != first) {
        task.DateFactStart = first;
        changed = task.ID;
    }
    if (changed > 0 && task.Save() == 0) return 0;
    return changed;
}

int TdmMain::CheckTaskCompletionById(int taskId) {
    if (taskId == 0) return 0;
    TTask task(*this, taskId);
    // A job may still point at a task deleted meanwhile; there is nothing to complete then.
    if (task.Load() == 0) return 0;
    return CheckTaskCompletion(task);
}

TDateTime TdmMain::GetChildrenMaxPlanCompletion(int taskId) {
    return SelectValue(QStringLiteral("select max(DatePlanCompletion) from Task where FIDParentTask=?"), {taskId})
        .toDouble();
}

TDateTime TdmMain::GetTaskPlanCompletion(int taskId) {
    return SelectValue(QStringLiteral("select DatePlanCompletion from Task where IDTask=?"), {taskId}).toDouble();
}

int TdmMain::TaskChanged(int) { return 0; }
