/*
 * Undoes the newest logged deletion of one program kind. In one transaction it prunes the log and
 * reads the entry. It then inserts every saved row, checks each row's links, deletes the entry and
 * recomputes parent and task roll-ups. Any EDatabaseError skips the commit and becomes the
 * result's Error. Only after a commit are reminders reloaded and open forms told which tables
 * changed.
 */
#include "model/UndoDeletion.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "model/DeletedRows.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/RestoredRow.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/TransactionScope.h"

namespace {

int Number(const QJsonObject& row, const QString& column) {
    return TDeletedRows::Value(row, column).toInt();
}

}  // namespace

TUndoDeletion::TResult TUndoDeletion::Run(TdmMain& data, TProgramKind kind) {
    TResult result;
    const QString nothing =
        kind == TProgramKind::Window
            ? QStringLiteral("Нет удалений, сделанных в окне программы, которые можно отменить.")
            : QStringLiteral(
                  "Нет удалений, сделанных из командной строки, которые можно отменить.");
    // With no deletion log there is nothing to undo, and no transaction is opened.
    if (!TDeletionLog::Exists(data)) {
        result.Error = nothing;
        return result;
    }
    QSet<int> tasks;
    QSet<int> parents;
    QStringList tables;
    bool reminders = false;
    try {
        TTransactionScope transaction(data);
        TDeletionLog::Prune(data);
        // Only the newest entry written by this program kind is undone; Program holds the enum's
        // integer value.
        auto entry = data.OpenSQL(
            QStringLiteral("select IDDeletion, Description, DeletedRows from DeletionLog "
                           "where Program=? order by IDDeletion desc limit 1"),
            {static_cast<int>(kind)});
        // Returning here leaves the transaction uncommitted.
        if (entry->IsEmpty()) {
            result.Error = nothing;
            return result;
        }
        const int entryId = entry->AsInteger(QStringLiteral("IDDeletion"));
        result.Description = entry->AsString(QStringLiteral("Description"));
        TDeletedRows rows;
        if (!rows.FromJson(entry->AsString(QStringLiteral("DeletedRows")).toUtf8()))
            throw EDatabaseError(
                TRestoredRow::Refused(QStringLiteral("запись об удалении повреждена.")));
        tables = rows.Tables();
        // All rows go in before any link is checked, so a job can point to a task restored in the
        // same undo whatever order the tables come in.
        for (const QString& table : std::as_const(tables))
            for (const QJsonValue& row : rows.Rows(table))
                TRestoredRow::Insert(data, table, row.toObject());
        for (const QString& table : std::as_const(tables))
            for (const QJsonValue& row : rows.Rows(table)) {
                const QJsonObject object = row.toObject();
                TRestoredRow::CheckLinks(data, table, object);
                // Tasks that regain jobs and parents that regain subtasks are gathered for the
                // roll-ups below.
                if (table == QLatin1String("Job") && Number(object, QStringLiteral("FIDTask")) > 0)
                    tasks.insert(Number(object, QStringLiteral("FIDTask")));
                if (table == QLatin1String("Task") &&
                    Number(object, QStringLiteral("FIDParentTask")) > 0)
                    parents.insert(Number(object, QStringLiteral("FIDParentTask")));
            }
        reminders = tables.contains(QStringLiteral("Reminder"));
        // The entry is removed inside the same transaction, so a refused undo keeps it for another
        // try.
        data.ExecSQL(QStringLiteral("delete from DeletionLog where IDDeletion=?"), {entryId});
        for (const int parent : std::as_const(parents)) data.RollUpTask(parent);
        QSet<int> changed;
        for (const int task : std::as_const(tasks))
            if (data.CheckTaskCompletionById(task) > 0) changed.insert(task);
        transaction.Commit();
        result.Done = true;
        tasks = changed;
    } catch (const EDatabaseError& error) {
        // Description is cleared so that a failure never reports what would have come back.
        result.Error = error.Message();
        result.Description.clear();
        return result;
    }
    // Reloading and broadcasts follow the commit and run only on success, since every failure path
    // has already returned.
    if (reminders) {
        data.LoadDueReminders();
        BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    }
    if (tables.contains(QStringLiteral("Job"))) BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_SAVED);
    if (tables.contains(QStringLiteral("Task")) || !tasks.isEmpty())
        BroadcastToForms(WM_TASK_CHANGED, 0, CHANGE_SAVED);
    if (tables.contains(QStringLiteral("Customer")))
        BroadcastToForms(WM_CUSTOMER_CHANGED, 0, CHANGE_SAVED);
    if (tables.contains(QStringLiteral("Person")))
        BroadcastToForms(WM_PERSON_CHANGED, 0, CHANGE_SAVED);
    if (tables.contains(QStringLiteral("Project")))
        BroadcastToForms(WM_PROJECT_CHANGED, 0, CHANGE_SAVED);
    // The window's own list of the log follows.
    QMetaObject::invokeMethod(&data, &TdmMain::DeletionLogChanged, Qt::QueuedConnection);
    return result;
}
