#include "model/UndoDeletion.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <cmath>

#include "model/DeletedRows.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/TransactionScope.h"

namespace {

struct TTableFacts {
    QString Key;
    // The record named in messages, as in "задача №12".
    QString Noun;
    // Columns that point at rows of other tables.
    QList<QPair<QString, QString>> Links;
};

const TTableFacts& Facts(const QString& table) {
    static const QHash<QString, TTableFacts> facts{
        {QStringLiteral("Customer"), {QStringLiteral("IDCustomer"), QStringLiteral("заказчик"), {}}},
        {QStringLiteral("Person"),
         {QStringLiteral("IDPerson"), QStringLiteral("контакт"), {{QStringLiteral("FIDCustomer"), QStringLiteral("Customer")}}}},
        {QStringLiteral("Project"),
         {QStringLiteral("IDProject"), QStringLiteral("проект"),
          {{QStringLiteral("FIDCustomer"), QStringLiteral("Customer")}, {QStringLiteral("FIDPerson"), QStringLiteral("Person")}}}},
        {QStringLiteral("Task"),
         {QStringLiteral("IDTask"), QStringLiteral("задача"),
          {{QStringLiteral("FIDParentTask"), QStringLiteral("Task")},
           {QStringLiteral("FIDCustomer"), QStringLiteral("Customer")},
           {QStringLiteral("FIDPerson"), QStringLiteral("Person")},
           {QStringLiteral("FIDProject"), QStringLiteral("Project")}}}},
        {QStringLiteral("Periodicity"), {QStringLiteral("idPeriodicity"), QStringLiteral("правило повтора"), {}}},
        {QStringLiteral("Job"),
         {QStringLiteral("IDJob"), QStringLiteral("дело"),
          {{QStringLiteral("FIDTask"), QStringLiteral("Task")},
           {QStringLiteral("FidCustomer"), QStringLiteral("Customer")},
           {QStringLiteral("FidPerson"), QStringLiteral("Person")},
           {QStringLiteral("FidProject"), QStringLiteral("Project")},
           {QStringLiteral("FidPeriodicity"), QStringLiteral("Periodicity")}}}},
        {QStringLiteral("Reminder"),
         {QStringLiteral("idReminder"), QStringLiteral("напоминание"), {{QStringLiteral("FIDJob"), QStringLiteral("Job")}}}},
        {QStringLiteral("Events"), {QStringLiteral("IDEvent"), QStringLiteral("событие"), {}}},
    };
    return *facts.find(table);
}

// The value of a column as it goes back into the base: whole numbers as integers, since JSON keeps
// every number as a double.
QVariant Stored(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::floor(number) == number && std::fabs(number) < 9.0e15) return static_cast<qint64>(number);
        return number;
    }
    return value.isNull() || value.isUndefined() ? QVariant() : value.toVariant();
}

qint64 Number(const QJsonObject& row, const QString& column) {
    return TDeletedRows::Value(row, column).toLongLong();
}

QString Refused(const QString& reason) { return QStringLiteral("Отменить удаление нельзя: ") + reason; }

// Puts one row back under its own id; a clash is thrown with its reason.
void Insert(TdmMain& data, const QString& table, const QJsonObject& row) {
    const TTableFacts& facts = Facts(table);
    const qint64 id = Number(row, facts.Key);
    const QString record = QStringLiteral("%1 №%2").arg(facts.Noun).arg(id);
    if (data.SelectValue(QStringLiteral("select count(*) from %1 where %2=?").arg(table, facts.Key), {id}).toInt() > 0)
        throw EDatabaseError(Refused(QStringLiteral("в базе уже есть другая запись с тем же номером (%1).").arg(record)));
    const TTableInfo& info = data.TableInfo(table);
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        // A column dropped from the base since the deletion has nothing to take its value.
        const QString column = info.Column(it.key());
        if (column.isEmpty()) continue;
        columns << column;
        marks << QStringLiteral("?");
        values << Stored(it.value());
    }
    data.ExecSQL(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                      marks.join(QStringLiteral(", "))),
                 values);
}

// Every link of the rows now back must lead to a row that exists: to one that came back with them
// or that was there all along.
void CheckLinks(TdmMain& data, const QString& table, const QJsonObject& row) {
    const TTableFacts& facts = Facts(table);
    for (const auto& [column, target] : facts.Links) {
        const qint64 id = Number(row, column);
        if (id <= 0) continue;
        const TTableFacts& targetFacts = Facts(target);
        if (data.SelectValue(QStringLiteral("select count(*) from %1 where %2=?").arg(target, targetFacts.Key), {id})
                .toInt() == 0)
            throw EDatabaseError(Refused(QStringLiteral("с тех пор удалено то, на что ссылается восстанавливаемая запись "
                                                        "(%1 №%2).")
                                             .arg(targetFacts.Noun)
                                             .arg(id)));
    }
    // Jobs are planned only on tasks without subtasks.
    if (table == QLatin1String("Task")) {
        const qint64 parent = Number(row, QStringLiteral("FIDParentTask"));
        if (parent > 0 && data.SelectValue(QStringLiteral("select count(*) from Job where FIDTask=?"), {parent}).toInt() > 0)
            throw EDatabaseError(Refused(QStringLiteral("на задачу №%1 с тех пор запланированы дела, и подзадач у неё "
                                                        "быть не может.")
                                             .arg(parent)));
    }
    if (table == QLatin1String("Job")) {
        const qint64 task = Number(row, QStringLiteral("FIDTask"));
        if (task > 0 && data.SelectValue(QStringLiteral("select count(*) from Task where FIDParentTask=?"), {task}).toInt() > 0)
            throw EDatabaseError(Refused(QStringLiteral("у задачи №%1 с тех пор появились подзадачи, а дело можно "
                                                        "запланировать только на задачу без подзадач.")
                                             .arg(task)));
    }
}

}  // namespace

TUndoDeletion::TResult TUndoDeletion::Run(TdmMain& data, TProgramKind kind) {
    TResult result;
    const QString nothing = kind == TProgramKind::Window
                                ? QStringLiteral("Нет удалений, сделанных в окне программы, которые можно отменить.")
                                : QStringLiteral("Нет удалений, сделанных из командной строки, которые можно отменить.");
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
        auto entry = data.OpenSQL(QStringLiteral("select IDDeletion, Description, DeletedRows from DeletionLog "
                                                 "where Program=? order by IDDeletion desc limit 1"),
                                  {static_cast<int>(kind)});
        if (entry->IsEmpty()) {
            result.Error = nothing;
            return result;
        }
        const int entryId = entry->AsInteger(QStringLiteral("IDDeletion"));
        result.Description = entry->AsString(QStringLiteral("Description"));
        TDeletedRows rows;
        if (!rows.FromJson(entry->AsString(QStringLiteral("DeletedRows")).toUtf8()))
            throw EDatabaseError(Refused(QStringLiteral("запись об удалении повреждена.")));
        tables = rows.Tables();
        for (const QString& table : std::as_const(tables))
            for (const QJsonValue& row : rows.Rows(table)) Insert(data, table, row.toObject());
        for (const QString& table : std::as_const(tables))
            for (const QJsonValue& row : rows.Rows(table)) {
                const QJsonObject object = row.toObject();
                CheckLinks(data, table, object);
                if (table == QLatin1String("Job") && Number(object, QStringLiteral("FIDTask")) > 0)
                    tasks.insert(static_cast<int>(Number(object, QStringLiteral("FIDTask"))));
                if (table == QLatin1String("Task") && Number(object, QStringLiteral("FIDParentTask")) > 0)
                    parents.insert(static_cast<int>(Number(object, QStringLiteral("FIDParentTask"))));
            }
        reminders = tables.contains(QStringLiteral("Reminder"));
        data.ExecSQL(QStringLiteral("delete from DeletionLog where IDDeletion=?"), {entryId});
        for (const int parent : std::as_const(parents)) data.RollUpTask(parent);
        QSet<int> changed;
        for (const int task : std::as_const(tasks))
            if (data.CheckTaskCompletionById(task) > 0) changed.insert(task);
        transaction.Commit();
        result.Done = true;
        tasks = changed;
    } catch (const EDatabaseError& error) {
        result.Error = error.Message();
        result.Description.clear();
        return result;
    }
    if (reminders) {
        data.LoadDueReminders();
        BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    }
    if (tables.contains(QStringLiteral("Job"))) BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_SAVED);
    if (tables.contains(QStringLiteral("Task")) || !tasks.isEmpty()) BroadcastToForms(WM_TASK_CHANGED, 0, CHANGE_SAVED);
    if (tables.contains(QStringLiteral("Customer"))) BroadcastToForms(WM_CUSTOMER_CHANGED, 0, CHANGE_SAVED);
    if (tables.contains(QStringLiteral("Person"))) BroadcastToForms(WM_PERSON_CHANGED, 0, CHANGE_SAVED);
    if (tables.contains(QStringLiteral("Project"))) BroadcastToForms(WM_PROJECT_CHANGED, 0, CHANGE_SAVED);
    // The window's own list of the log follows.
    QMetaObject::invokeMethod(&data, &TdmMain::DeletionLogChanged, Qt::QueuedConnection);
    return result;
}
