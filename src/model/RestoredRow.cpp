/*
 * Puts a deleted row back into its table under its old id, then checks that the restored rows fit
 * the base as it is now. A fixed table of facts gives each table's key column, its noun for
 * messages and the columns that link to other tables, and both Insert and CheckLinks look the
 * table up there. Every refusal is thrown as EDatabaseError carrying the text built by Refused.
 */
#include "model/RestoredRow.h"

#include <QHash>
#include <QJsonObject>
#include <cmath>

#include "model/DeletedRows.h"
#include "model/DmMain.h"
#include "storage/DatabaseError.h"

namespace {

// What restoring needs to know about one table; Links pairs a column with the table it points
// into.
struct TTableFacts {
    QString Key;
    // The record named in messages, as in "задача №12".
    QString Noun;
    // Columns that point at rows of other tables.
    QList<QPair<QString, QString>> Links;
};

const TTableFacts& Facts(const QString& table) {
    // Built once, on first use; key and link columns are spelled as each table has them, so
    // idPeriodicity and FidCustomer keep their case.
    static const QHash<QString, TTableFacts> facts{
        {QStringLiteral("Customer"),
         {QStringLiteral("IDCustomer"), QStringLiteral("заказчик"), {}}},
        {QStringLiteral("Person"),
         {QStringLiteral("IDPerson"),
          QStringLiteral("контакт"),
          {{QStringLiteral("FIDCustomer"), QStringLiteral("Customer")}}}},
        {QStringLiteral("Project"),
         {QStringLiteral("IDProject"),
          QStringLiteral("проект"),
          {{QStringLiteral("FIDCustomer"), QStringLiteral("Customer")},
           {QStringLiteral("FIDPerson"), QStringLiteral("Person")}}}},
        {QStringLiteral("Task"),
         {QStringLiteral("IDTask"),
          QStringLiteral("задача"),
          {{QStringLiteral("FIDParentTask"), QStringLiteral("Task")},
           {QStringLiteral("FIDCustomer"), QStringLiteral("Customer")},
           {QStringLiteral("FIDPerson"), QStringLiteral("Person")},
           {QStringLiteral("FIDProject"), QStringLiteral("Project")}}}},
        {QStringLiteral("Periodicity"),
         {QStringLiteral("idPeriodicity"), QStringLiteral("правило повтора"), {}}},
        {QStringLiteral("Job"),
         {QStringLiteral("IDJob"),
          QStringLiteral("дело"),
          {{QStringLiteral("FIDTask"), QStringLiteral("Task")},
           {QStringLiteral("FidCustomer"), QStringLiteral("Customer")},
           {QStringLiteral("FidPerson"), QStringLiteral("Person")},
           {QStringLiteral("FidProject"), QStringLiteral("Project")},
           {QStringLiteral("FidPeriodicity"), QStringLiteral("Periodicity")}}}},
        {QStringLiteral("Reminder"),
         {QStringLiteral("idReminder"),
          QStringLiteral("напоминание"),
          {{QStringLiteral("FIDJob"), QStringLiteral("Job")}}}},
        {QStringLiteral("Events"), {QStringLiteral("IDEvent"), QStringLiteral("событие"), {}}},
    };
    return *facts.find(table);
}

// The value of a column as it goes back into the base: whole numbers as integers, since JSON keeps
// every number as a double.
QVariant Stored(const QJsonValue& value) {
    // Example: 12.0 comes back as the integer 12, 12.5 stays a double, and 1.0e16 stays a double
    // because it lies beyond the range where every whole number is exact.
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::floor(number) == number && std::fabs(number) < 9.0e15)
            return static_cast<qint64>(number);
        return number;
    }
    // A JSON null or undefined value goes back as SQL null.
    return value.isNull() || value.isUndefined() ? QVariant() : value.toVariant();
}

qint64 Number(const QJsonObject& row, const QString& column) {
    return TDeletedRows::Value(row, column).toLongLong();
}

}  // namespace

QString TRestoredRow::Refused(const QString& reason) {
    return QStringLiteral("Отменить удаление нельзя: ") + reason;
}

void TRestoredRow::Insert(TdmMain& data, const QString& table, const QJsonObject& row) {
    const TTableFacts& facts = Facts(table);
    const qint64 id = Number(row, facts.Key);
    const QString record = QStringLiteral("%1 №%2").arg(facts.Noun).arg(id);
    // The old id must be free; a row that now holds it blocks the undo instead of being
    // overwritten.
    if (data.SelectValue(QStringLiteral("select count(*) from %1 where %2=?").arg(table, facts.Key),
                         {id})
            .toInt() > 0)
        throw EDatabaseError(Refused(
            QStringLiteral("в базе уже есть другая запись с тем же номером (%1).").arg(record)));
    const TTableInfo& info = data.TableInfo(table);
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        // A column dropped from the base since the deletion has nothing to take its value.
        const QString column = info.Column(it.key());
        if (column.isEmpty()) continue;
        // columns, marks and values grow together, so the nth placeholder takes the nth value.
        columns << column;
        marks << QStringLiteral("?");
        values << Stored(it.value());
    }
    // The key column is part of the saved row, so the row gets its old id back.
    data.ExecSQL(
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
}

void TRestoredRow::CheckLinks(TdmMain& data, const QString& table, const QJsonObject& row) {
    const TTableFacts& facts = Facts(table);
    for (const auto& [column, target] : facts.Links) {
        // An id of 0 or below is no link and needs no target.
        const qint64 id = Number(row, column);
        if (id <= 0) continue;
        const TTableFacts& targetFacts = Facts(target);
        // The target is found whether it came back in this undo or was never deleted, because
        // callers insert every row before checking any.
        if (data.SelectValue(QStringLiteral("select count(*) from %1 where %2=?")
                                 .arg(target, targetFacts.Key),
                             {id})
                .toInt() == 0)
            throw EDatabaseError(Refused(
                QStringLiteral("с тех пор удалено то, на что ссылается восстанавливаемая запись "
                               "(%1 №%2).")
                    .arg(targetFacts.Noun)
                    .arg(id)));
    }
    // Jobs are planned only on tasks without subtasks.
    if (table == QLatin1String("Task")) {
        // A restored subtask may not sit under a task that has since got jobs; the Job check below
        // is the converse rule.
        const qint64 parent = Number(row, QStringLiteral("FIDParentTask"));
        if (parent > 0 &&
            data.SelectValue(QStringLiteral("select count(*) from Job where FIDTask=?"), {parent})
                    .toInt() > 0)
            throw EDatabaseError(Refused(
                QStringLiteral("на задачу №%1 с тех пор запланированы дела, и подзадач у неё "
                               "быть не может.")
                    .arg(parent)));
    }
    if (table == QLatin1String("Job")) {
        const qint64 task = Number(row, QStringLiteral("FIDTask"));
        if (task > 0 &&
            data.SelectValue(QStringLiteral("select count(*) from Task where FIDParentTask=?"),
                             {task})
                    .toInt() > 0)
            throw EDatabaseError(
                Refused(QStringLiteral("у задачи №%1 с тех пор появились подзадачи, а дело можно "
                                       "запланировать только на задачу без подзадач.")
                            .arg(task)));
    }
}
