/*
 * Keeps the base's deletion log: Record writes one entry per non-empty deletion with its time,
 * program kind, description and captured rows, then prunes, and Last finds the newest entry of one
 * program kind still young enough to undo. Exists treats a database error from TableInfo as the
 * table being absent, so bases without the log are left alone.
 */
#include "model/DeletionLog.h"

#include <QMetaObject>

#include "model/DeletedRows.h"
#include "model/DmMain.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/Schema.h"

const QString& TDeletionLog::Table() {
    return kDeletionLogTable;
}

bool TDeletionLog::Exists(TdmMain& data) {
    if (!data.IsConnected()) return false;
    try {
        data.TableInfo(Table());
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

void TDeletionLog::Record(TdmMain& data, const QString& description, const TDeletedRows& rows) {
    if (rows.IsEmpty() || !Exists(data)) return;
    data.ExecSQL(
        QStringLiteral("insert into DeletionLog (DeletedAt, Program, Description, DeletedRows) "
                       "values (?, ?, ?, ?)"),
        {TClock::Now(), static_cast<int>(data.ProgramKind), description,
         QString::fromUtf8(rows.ToJson())});
    // Pruning after each insert keeps the log at most kKept entries once a deletion is recorded.
    Prune(data);
    // Told once the deleting transaction has ended: a rolled-back deletion has left no entry to
    // offer.
    QMetaObject::invokeMethod(&data, &TdmMain::DeletionLogChanged, Qt::QueuedConnection);
}

void TDeletionLog::Prune(TdmMain& data) {
    // Dates count in days, so Now minus kKeptDays is the moment 30 days back; older entries go
    // whatever their number.
    data.ExecSQL(QStringLiteral("delete from DeletionLog where DeletedAt<?"),
                 {TClock::Now() - kKeptDays});
    // Keeps the kKept highest IDDeletion values, the newest inserts, and removes the rest.
    data.ExecSQL(
        QStringLiteral("delete from DeletionLog where IDDeletion not in "
                       "(select IDDeletion from DeletionLog order by IDDeletion desc limit %1)")
            .arg(kKept));
}

QString TDeletionLog::Last(TdmMain& data, TProgramKind kind, int* entry) {
    // Zeroed first so every early return leaves 0 in the entry.
    if (entry) *entry = 0;
    if (!Exists(data)) return {};
    // Uses the same age limit as Prune, so an entry past it is not offered even before a prune has
    // removed it.
    auto row = data.OpenSQL(
        QStringLiteral("select IDDeletion, Description from DeletionLog where Program=? and "
                       "DeletedAt>=? order by IDDeletion desc limit 1"),
        {static_cast<int>(kind), TClock::Now() - kKeptDays});
    if (row->IsEmpty()) return {};
    if (entry) *entry = row->AsInteger(QStringLiteral("IDDeletion"));
    return row->AsString(QStringLiteral("Description"));
}
