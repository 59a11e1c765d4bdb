/*
 * Collects the rows a deletion is about to remove as one JSON object keyed by table name, each
 * value an array of row objects, and turns it into compact JSON text and back. Capture runs before
 * the delete and appends to the rows already held for that table, so several captures of one table
 * add up. Tables and FromJson both rely on RestoreOrder, the fixed list of tables a deletion may
 * touch.
 */
#include "model/DeletedRows.h"

#include <QJsonDocument>

#include "storage/FormBaseData.h"

const QStringList& TDeletedRows::RestoreOrder() {
    static const QStringList tables{QStringLiteral("Customer"),    QStringLiteral("Person"),
                                    QStringLiteral("Project"),     QStringLiteral("Task"),
                                    QStringLiteral("Periodicity"), QStringLiteral("Job"),
                                    QStringLiteral("Reminder"),    QStringLiteral("Events")};
    return tables;
}

void TDeletedRows::Capture(TFormBaseData& data, const QString& table, const QString& condition,
                           const QVariantList& params) {
    auto rows =
        data.OpenSQL(QStringLiteral("select * from %1 where %2").arg(table, condition), params);
    QJsonArray captured = FTables.value(table).toArray();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QJsonObject row;
        for (int field = 0; field < rows->FieldCount(); ++field)
            row.insert(rows->FieldName(field), QJsonValue::fromVariant(rows->Value(field)));
        captured.append(row);
    }
    // A capture that matched no rows adds no key, so IsEmpty stays true when a deletion found
    // nothing.
    if (!captured.isEmpty()) FTables.insert(table, captured);
}

void TDeletedRows::CaptureSeries(TFormBaseData& data, int periodicityId) {
    Capture(data, QStringLiteral("Periodicity"), QStringLiteral("idPeriodicity=?"),
            {periodicityId});
    Capture(data, QStringLiteral("Job"), QStringLiteral("FidPeriodicity=?"), {periodicityId});
    // The reminders are found through the series' jobs, which must still be in the base, so this
    // runs before those jobs are deleted.
    Capture(data, QStringLiteral("Reminder"),
            QStringLiteral("FIDJob in (select IDJob from Job where FidPeriodicity=?)"),
            {periodicityId});
}

void TDeletedRows::CaptureJob(TFormBaseData& data, int jobId) {
    Capture(data, QStringLiteral("Job"), QStringLiteral("IDJob=?"), {jobId});
    Capture(data, QStringLiteral("Reminder"), QStringLiteral("FIDJob=?"), {jobId});
}

QVariant TDeletedRows::Value(const QJsonObject& row, const QString& column) {
    // A linear scan rather than a key lookup, because the match ignores case.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value().toVariant();
    return {};
}

bool TDeletedRows::IsEmpty() const {
    return FTables.isEmpty();
}

QStringList TDeletedRows::Tables() const {
    QStringList tables;
    // Walking RestoreOrder rather than FTables gives the restore order whatever order the tables
    // were captured in.
    for (const QString& table : RestoreOrder())
        if (FTables.contains(table)) tables << table;
    return tables;
}

QByteArray TDeletedRows::ToJson() const {
    return QJsonDocument(FTables).toJson(QJsonDocument::Compact);
}

bool TDeletedRows::FromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
    FTables = document.object();
    for (auto it = FTables.constBegin(); it != FTables.constEnd(); ++it)
        if (!RestoreOrder().contains(it.key()) || !it.value().isArray()) return false;
    return true;
}
